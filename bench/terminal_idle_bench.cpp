// How often the programs wake while they wait for a key that does not come, on two screens:
// brmksm at its main menu (nothing on it changes while idle), and bkfiler's DIR file editor
// (item A of its main menu: the first conference, its first DIR, no files from disk), whose
// status row shows a clock with seconds. Each program runs on a pseudo-terminal of 80 x 25
// (xterm-256color) played by this benchmark on a small BBS whose first conference has a file
// area; the sleeps that ended (voluntary context switches) and the CPU time in clock ticks are
// read from /proc at the start and end of some seconds of waiting. A screen that sleeps until
// a key arrives wakes about never; the editor should wake about once a second, when its clock
// changes, and use no CPU time worth a tick.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_bbs.h"
#include "bench/bkfiler/bench_files.h"
#include "common/sig_files.h"
#include "tests/support/bbs_builders.h"
#include "tests/support/dir_builders.h"

namespace {

namespace b = brmk::builders;

struct ProcessCounters {
  long long wakes = 0;      // voluntary context switches
  long long cpu_ticks = 0;  // user and system time, in clock ticks
};

ProcessCounters ReadCounters(pid_t pid) {
  ProcessCounters counters;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
      counters.wakes = std::atoll(line.c_str() + line.find(':') + 1);
    }
  }
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command name (which may hold blanks) start after its ')'.
  std::size_t field = 2;
  std::size_t position = text.rfind(')') + 2;
  long long utime = 0;
  long long stime = 0;
  while (position < text.size() && field <= 15) {
    const std::size_t end = text.find(' ', position);
    ++field;
    if (field == 14) {
      utime = std::atoll(text.c_str() + position);
    } else if (field == 15) {
      stime = std::atoll(text.c_str() + position);
    }
    position = end == std::string::npos ? text.size() : end + 1;
  }
  counters.cpu_ticks = utime + stime;
  return counters;
}

// Reads what the program writes until it has been quiet for `quiet_ms`, or for `total_ms`;
// what it wrote.
std::string Drain(int master_fd, int quiet_ms, int total_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(total_ms);
  std::string output;
  char buffer[4096];
  for (auto now = std::chrono::steady_clock::now(); now < end;
       now = std::chrono::steady_clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1;
    pollfd fd = {master_fd, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(std::min<long long>(quiet_ms, left))) <= 0) {
      if (quiet_ms < total_ms) {
        break;
      }
      continue;
    }
    const ssize_t count = read(master_fd, buffer, sizeof buffer);
    if (count <= 0) {
      break;
    }
    output.append(buffer, static_cast<std::size_t>(count));
  }
  return output;
}

// Keys typed on the way to the idle screen, and a text that shows they took effect.
struct Step {
  const char* keys;
  const char* shows;
};

struct IdleScreen {
  const char* title;
  const char* program;
  std::string directory;
  std::vector<Step> steps;  // the first one's keys are none: the screen the program starts on
  const char* leave_key;    // typed until the program ends
};

// Runs the program of `screen` on a pseudo-terminal, brings it to its idle screen and prints
// its wake-ups and CPU time over `seconds`. False when the screen was not reached or the
// program did not end with status 0.
bool MeasureIdle(const IdleScreen& screen, int seconds) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master_fd = -1;
  const pid_t pid = forkpty(&master_fd, nullptr, nullptr, &size);
  if (pid < 0) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return false;
  }
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    if (chdir(screen.directory.c_str()) != 0) {
      _exit(126);
    }
    execl(screen.program, screen.program, static_cast<char*>(nullptr));
    _exit(127);
  }
  bool reached = true;
  for (const Step& step : screen.steps) {
    [[maybe_unused]] const ssize_t written = write(master_fd, step.keys, std::strlen(step.keys));
    if (Drain(master_fd, 500, 10000).find(step.shows) == std::string::npos) {
      std::fprintf(stderr, "%s: \"%s\" did not show\n", screen.title, step.shows);
      reached = false;
      break;
    }
  }

  const ProcessCounters before = ReadCounters(pid);
  const auto start = std::chrono::steady_clock::now();
  if (reached) {
    Drain(master_fd, seconds * 1000, seconds * 1000);
  }
  const ProcessCounters after = ReadCounters(pid);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int status = 0;
  for (int tries = 0; tries < 10 && waitpid(pid, &status, WNOHANG) == 0; ++tries) {
    [[maybe_unused]] const ssize_t written =
        write(master_fd, screen.leave_key, std::strlen(screen.leave_key));
    Drain(master_fd, 500, 5000);
  }
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
  }
  close(master_fd);
  if (!reached) {
    return false;
  }

  const long long wakes = after.wakes - before.wakes;
  const long long ticks = after.cpu_ticks - before.cpu_ticks;
  std::printf("%s, idle for %.1f s\n", screen.title, wall);
  std::printf("  wake-ups:  %lld (%.2f per second)\n", wakes, static_cast<double>(wakes) / wall);
  std::printf("  CPU time:  %lld clock ticks (%.1f ms)\n", ticks,
              static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file area for the first conference: C:\BBS\FILES\DIR.LST with one DIR file of 40 entries
// (files in C:\BBS\DL\).
bool WriteFileArea(const std::filesystem::path& root) {
  std::vector<brmk::Conference> conferences(3);
  conferences[0].name = "Main";
  conferences[0].dir_lst_path = "C:\\BBS\\FILES\\DIR.LST";
  const std::vector<b::DirListRow> dirs = {{"C:\\BBS\\FILES\\MAIN.DIR", "C:\\BBS\\DL\\", "Main"}};
  const std::string dir_file = brmk::bench::BenchDirFile(40, 1);
  std::error_code error;
  std::filesystem::create_directories(root / "BBS/DL", error);
  return !error && b::WriteHostFile(root / "BBS/SIGS/SIG0000.@@@", b::SigFile(conferences)) &&
         b::WriteHostFile(root / "BBS/FILES/DIR.LST", b::DirList(dirs)) &&
         b::WriteHostFile(root / "BBS/FILES/MAIN.DIR", b::Bytes(dir_file.begin(), dir_file.end()));
}

}  // namespace

// Usage: bench_terminal_idle [seconds [brmksm [bkfiler]]]: 10 seconds and the programs of this
// build by default (another build's programs give their figures to compare).
int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const char* const brmksm = argc > 2 ? argv[2] : BRMKSM_PATH;
  const char* const bkfiler = argc > 3 ? argv[3] : BKFILER_PATH;
  const brmk::bench::BenchBbs bbs(10);
  if (!bbs.ok() || !WriteFileArea(bbs.root())) {
    std::fprintf(stderr, "the BBS could not be written\n");
    return 1;
  }
  // bkfiler keeps its settings under the configuration directory: one of the benchmark's own.
  setenv("XDG_CONFIG_HOME", (bbs.root() + "/config").c_str(), 1);

  const IdleScreen menu = {
      "brmksm at its main menu", brmksm, bbs.NodeDirectory(), {{"", "to Exit"}}, "\x1b"};
  const IdleScreen editor = {"bkfiler in the DIR file editor (a clock with seconds)",
                             bkfiler,
                             bbs.NodeDirectory(),
                             {{"", "to Exit"},
                              {"a", "Select a Conference"},
                              {"\r", "Select a DIR File"},
                              {"\r", "Include files found on disk"},
                              {"n", "F1=Help"}},
                             "\x1b"};
  const bool menu_ok = MeasureIdle(menu, seconds);
  const bool editor_ok = MeasureIdle(editor, seconds);
  return menu_ok && editor_ok ? 0 : 1;
}
