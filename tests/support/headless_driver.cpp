/*
 * Runs console code on scripted keys, either in this process or in a child. HeadlessSession
 * installs a HeadlessBackend and reads the results from video memory; when the keys run out, the
 * backend's handler throws and Run catches that to end the body. RunProgram forks a program, waits
 * for it up to a time limit and collects its status and output. RunHeadless builds on it, passing
 * the script through the environment and reading the screens back from a dump file.
 */
#include "tests/support/headless_driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "console/backend.h"
#include "console/console.h"
#include "tests/support/temp_dir.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace brmk::test {
namespace {

// Thrown by the session's exhaustion handler to unwind the body back to Run.
struct ScriptExhausted {};

}  // namespace

HeadlessSession::HeadlessSession(std::string_view script, int display_kind) {
  std::string error;
  std::vector<ScriptStep> steps = ParseKeyScript(script, &error);
  // A script error fails the test but does not stop construction; the session goes on with the
  // steps that were returned.
  if (!error.empty()) {
    ADD_FAILURE() << "key script: " << error;
  }
  ResetConsole();
  auto backend = std::make_unique<HeadlessBackend>(std::move(steps));
  backend->SetDisplayKind(display_kind);
  // The exception travels from the key wait up through the body, so a catch-all handler in the
  // body would swallow it and Run would not see the end of the script.
  backend->SetOnExhausted([] { throw ScriptExhausted{}; });
  // The pointer is taken before the move below, which leaves `backend` empty.
  backend_ = backend.get();
  SetConsoleBackend(std::move(backend));
}

HeadlessSession::~HeadlessSession() {
  // Takes the backend away from the console, so references from Tones, Dumps or backend() must not
  // be used after the session ends.
  SetConsoleBackend(nullptr);
}

// Other exceptions from the body pass through to the caller.
bool HeadlessSession::Run(const std::function<void()>& body) {
  try {
    body();
  } catch (const ScriptExhausted&) {
    return true;
  }
  return false;
}

std::string HeadlessSession::Text(int row) const {
  return ScreenTextRow(Video(), row);
}
std::string HeadlessSession::Attrs(int row) const {
  return ScreenAttributeRow(Video(), row);
}
std::string HeadlessSession::Screen() const {
  return DumpScreen(Video());
}
ScreenDump HeadlessSession::Parsed() const {
  return ParseScreenDump(Screen());
}
const std::vector<RecordedTone>& HeadlessSession::Tones() const {
  return backend_->Tones();
}
const std::vector<std::string>& HeadlessSession::Dumps() const {
  return backend_->Dumps();
}

ScreenDump HeadlessRun::Final() const {
  return dumps.empty() ? ScreenDump{} : ParseScreenDump(dumps.back());
}

HeadlessRun RunProgram(const std::vector<std::string>& argv, const ProgramOptions& options) {
  HeadlessRun run;
  if (argv.empty()) {
    ADD_FAILURE() << "RunProgram without a program";
    return run;
  }
  // The directory goes away on return, so the output is read into `run` before that.
  TempDir files;
  const std::string out_path = files.Path("stdout");
  const std::string err_path = files.Path("stderr");

  // Everything the child needs is prepared before the fork.
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    const std::string name(variable.substr(0, variable.find('=')));
    // Console settings of the calling shell must not leak into the child, and a name given in
    // `extra_env` is dropped here so that it does not appear twice.
    if (name.starts_with("BRMK_") || options.extra_env.contains(name)) {
      continue;
    }
    environment.emplace_back(variable);
  }
  for (const auto& [name, value] : options.extra_env) {
    environment.push_back(name);
    environment.back() += '=';
    environment.back() += value;
  }
  // These pointers refer to the strings in `environment`, which must not change from here until
  // execve.
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> arg_pointers;
  arg_pointers.reserve(args.size() + 1);
  for (std::string& arg : args) {
    arg_pointers.push_back(arg.data());
  }
  arg_pointers.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return run;
  }
  // The child of a process that may have threads should make just async-signal-safe calls, so it
  // allocates nothing and leaves with _exit, which does not flush stdio buffers copied from the
  // parent. Status 126 means the setup failed, 127 that execve did.
  if (pid == 0) {
    if (options.own_session && setsid() < 0) {
      _exit(126);
    }
    // The files are opened before chdir, so a relative `stdin_path` is looked up from the parent's
    // directory, while a relative argv[0] is looked up from `working_dir`.
    const int in = open(options.stdin_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
      _exit(126);
    }
    if (!options.working_dir.empty() && chdir(options.working_dir.c_str()) != 0) {
      _exit(126);
    }
    execve(arg_pointers[0], arg_pointers.data(), envp.data());
    _exit(127);
  }

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Waiting again after the kill reaps the child and fills `status`, so a program that timed
      // out normally reports 128 + 9 = 137.
      waitpid(pid, &status, 0);
      run.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.stdout_text = files.ReadFile("stdout");
  run.stderr_text = files.ReadFile("stderr");
  return run;
}

HeadlessRun RunHeadless(const std::vector<std::string>& argv, std::string_view script,
                        const std::string& working_dir,
                        const std::map<std::string, std::string>& extra_env, int timeout_seconds) {
  TempDir files;
  const std::string dump_path = files.Path("screens");
  ProgramOptions options;
  options.working_dir = working_dir;
  options.extra_env = extra_env;
  // Set after `extra_env` is copied, so these three values win over the caller's.
  options.extra_env["BRMK_CONSOLE"] = "headless";
  options.extra_env["BRMK_KEYS"] = std::string(script);
  options.extra_env["BRMK_SCREEN_DUMP"] = dump_path;
  options.timeout_seconds = timeout_seconds;
  HeadlessRun run = RunProgram(argv, options);
  // A child that wrote no dump file gives empty text here, not an error.
  run.dumps = SplitDumps(files.ReadFile("screens"));
  return run;
}

}  // namespace brmk::test
