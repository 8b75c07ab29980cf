/*
 * Starts other programs, waits for them and turns the way they ended into one number. Spawn does
 * every start; StartProgram leaves the waiting to its caller, while RunAndWait and RunAndCapture
 * go on to WaitForProgram themselves. RunBatchFile puts the command interpreter in front of the
 * arguments and uses RunAndWait. The returned error tells whether the program could be started,
 * and exit_status how it ended; it stays -1 when nothing ran.
 */
#include "common/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/dos_path.h"
#include "common/errors.h"
#include "common/files.h"

extern char** environ;

namespace brmk {

std::string CommandInterpreter() {
  // A variable that is set but empty counts as missing, so the search goes on to the next one.
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return "/bin/sh";
}

namespace {

// Where a started program's standard streams go: -1 keeps this process's.
struct ChildStreams {
  int stdin_fd = -1;
  int stdout_fd = -1;
  bool quiet_stdout = false;  // standard output to /dev/null
  bool quiet_stderr = false;  // standard error to /dev/null
};

// The program starts with the default action for the signals this program may ignore or hold
// back, and with no signal blocked.
DosError Spawn(const std::vector<std::string>& argv, const ChildStreams& streams, pid_t& pid) {
  pid = -1;
  if (argv.empty() || argv[0].empty()) {
    return kFileNotFound;
  }
  // These pointers lead into the strings of argv, which must stay unchanged until the spawn call
  // returns. The list has to end with a null pointer.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made by dup2 is not close-on-exec, so a descriptor opened with O_CLOEXEC still
  // reaches the program as its standard stream.
  if (streams.stdin_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, streams.stdin_fd, STDIN_FILENO);
  }
  if (streams.stdout_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, streams.stdout_fd, STDOUT_FILENO);
  } else if (streams.quiet_stdout) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (streams.quiet_stderr) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Ignored signals stay ignored across an exec. RunAndWait ignores SIGINT and SIGQUIT while it
  // starts the program, which without this reset would not react to Ctrl-C either.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  sigset_t no_signals;
  sigemptyset(&no_signals);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // A name without a slash is looked up in PATH. The error number comes back as the result, not in
  // errno, and any failure is reported as kFileNotFound.
  int result = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    pid = -1;
    return kFileNotFound;
  }
  return kOk;
}

}  // namespace

DosError StartProgram(const std::vector<std::string>& argv, int stdin_fd, bool quiet, pid_t& pid) {
  return Spawn(argv, {stdin_fd, -1, quiet, quiet}, pid);
}

int WaitForProgram(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return 128;
    }
  }
  if (WIFSIGNALED(status)) {
    // A program ended by signal 9 gives 137, the number a shell would report.
    return 128 + WTERMSIG(status);
  }
  return WEXITSTATUS(status);
}

// As the command interpreter does, the caller ignores Ctrl-C and Ctrl-\ while it waits, so
// that they end the program it runs and not the caller.
DosError RunAndWait(const std::vector<std::string>& argv, int& exit_status) {
  exit_status = -1;
  if (DosError fault = TakeInjectedFault("run")) {
    return fault;
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_interrupt {};
  struct sigaction old_quit {};
  sigaction(SIGINT, &ignore, &old_interrupt);
  sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t pid = -1;
  DosError error = StartProgram(argv, -1, false, pid);
  if (error == kOk) {
    exit_status = WaitForProgram(pid);
  }
  // Put back after a failed start too, and to the saved actions, which need not be the default
  // ones.
  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return error;
}

DosError RunAndCapture(const std::vector<std::string>& argv, std::size_t max_output_bytes,
                       std::string& output, int& exit_status) {
  output.clear();
  exit_status = -1;
  if (DosError fault = TakeInjectedFault("run")) {
    return fault;
  }
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    return ErrorFromErrno(errno);
  }
  // A program that reads its input meets the end of file at once instead of waiting for the
  // keyboard.
  const int no_input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  pid_t pid = -1;
  const DosError error = Spawn(argv, {no_input, pipe_fds[1], false, true}, pid);
  // This copy of the write end must be closed before the loop: while it is open, read would never
  // report the end of the output.
  close(pipe_fds[1]);
  if (no_input >= 0) {
    close(no_input);
  }
  if (error == kOk) {
    char buffer[4096];
    for (;;) {
      const ssize_t count = read(pipe_fds[0], buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) {
        continue;
      }
      if (count <= 0) {
        break;
      }
      // Output beyond the limit is read and dropped, so that the program never blocks on a full
      // pipe. With a limit of 10000 and 8192 bytes held, a read of 4096 adds 1808 and later ones
      // add nothing.
      const std::size_t room = max_output_bytes - std::min(max_output_bytes, output.size());
      output.append(buffer, std::min(room, static_cast<std::size_t>(count)));
    }
    // Waiting before the pipe is drained could hang: a program with much output would itself be
    // waiting for room in the pipe.
    exit_status = WaitForProgram(pid);
  }
  close(pipe_fds[0]);
  return error;
}

std::string FindBatchFile(std::string_view dos_directory, std::string_view file_name) {
  if (file_name.empty() || file_name == "." || file_name == ".." ||
      file_name.find_first_of("/\\") != std::string_view::npos) {
    return "";
  }
  std::string dos_path(dos_directory);
  // "C:\BBS" gets a backslash, but "C:" does not, since that would turn the drive's current
  // directory into its root. An empty directory gets none for the same reason.
  if (!dos_path.empty() && dos_path.back() != '\\' && dos_path.back() != '/' &&
      dos_path.back() != ':') {
    dos_path += '\\';
  }
  dos_path += file_name;
  HostPath found = ResolveExisting(dos_path);
  struct stat info {};
  if (found.error != kOk || found.device != DeviceKind::kNone ||
      stat(found.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return "";
  }
  return found.path;
}

DosError RunBatchFile(const std::string& host_batch_path, const std::vector<std::string>& args,
                      int& exit_status) {
  // Each argument stays an element of its own, so a space within one does not split it on the way
  // to the interpreter.
  std::vector<std::string> argv{CommandInterpreter(), host_batch_path};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunAndWait(argv, exit_status);
}

}  // namespace brmk
