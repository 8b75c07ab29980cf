// How often brmksm wakes while it waits at its main menu for a key that does not come: the
// program runs on a pseudo-terminal played by this benchmark, and its sleeps that ended
// (voluntary context switches) and CPU time are read from /proc over some seconds.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_bbs.h"

namespace {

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

// Reads what the program writes until it has been quiet for `quiet_ms`, or for `total_ms`.
void Drain(int master_fd, int quiet_ms, int total_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(total_ms);
  char buffer[4096];
  while (std::chrono::steady_clock::now() < end) {
    pollfd fd = {master_fd, POLLIN, 0};
    if (poll(&fd, 1, quiet_ms) <= 0) {
      if (quiet_ms < total_ms) {
        return;
      }
      continue;
    }
    if (read(master_fd, buffer, sizeof buffer) <= 0) {
      return;
    }
  }
}

}  // namespace

// Usage: bench_terminal_idle [seconds [brmksm]]: 10 seconds and the brmksm of this build by
// default (another build's brmksm gives its figures to compare).
int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const char* const program = argc > 2 ? argv[2] : BRMKSM_PATH;
  const brmk::bench::BenchBbs bbs(10);
  if (!bbs.ok()) {
    std::fprintf(stderr, "the BBS could not be written\n");
    return 1;
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master_fd = -1;
  const pid_t pid = forkpty(&master_fd, nullptr, nullptr, &size);
  if (pid < 0) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    if (chdir(bbs.NodeDirectory().c_str()) != 0) {
      _exit(126);
    }
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  Drain(master_fd, 500, 10000);  // the main menu is drawn

  const ProcessCounters before = ReadCounters(pid);
  const auto start = std::chrono::steady_clock::now();
  Drain(master_fd, seconds * 1000, seconds * 1000);
  const ProcessCounters after = ReadCounters(pid);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  [[maybe_unused]] const ssize_t written = write(master_fd, "\x1b", 1);
  Drain(master_fd, 500, 5000);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master_fd);

  const long long wakes = after.wakes - before.wakes;
  const double cpu_ms = static_cast<double>(after.cpu_ticks - before.cpu_ticks) * 1000.0 /
                        static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf("brmksm idle at its main menu for %.1f s (xterm-256color, 80x25)\n", wall);
  std::printf("  wake-ups:  %lld (%.2f per second)\n", wakes, static_cast<double>(wakes) / wall);
  std::printf("  CPU time:  %.1f ms\n", cpu_ms);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
