// The whole-file text search of Edit Users (Alt+S, a text found nowhere) over many users, in a
// real terminal (tmux, 80 x 25) against the same search on the headless console, which draws
// nothing: the time the search takes and the bytes sent to the terminal meanwhile.
//
// Headless: two runs of the same keys, one searching a text that the first record holds and
// one searching "NOBODY"; the difference is the search of the whole file. In tmux: from the
// Enter that starts the search until its counter is gone from the screen (read back with
// capture-pane every few milliseconds). Each figure is the median of three runs.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_bbs.h"
#include "tests/support/tmux_driver.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The keys from the main menu to the search of `text`: Edit Users opens on the user listing,
// Enter takes the first user, Alt+S and "2" ask for a text search.
std::string SearchScript(const std::string& text) {
  // The search polls the keyboard once a record; the long wait keeps the script from running
  // out while it does.
  return "{wait 1}a{wait 1}{Enter}{wait 1}{A-s}{wait 1}2{wait 1}" + text + "{Enter}{wait 100000}";
}

// The wall time of brmksm on the headless console with `script`, in the node directory.
double HeadlessSeconds(const std::string& program, const brmk::bench::BenchBbs& bbs,
                       const std::string& script) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).rfind("BRMK_", 0) != 0) {
      environment.emplace_back(*entry);
    }
  }
  environment.push_back("BRMK_DRIVES=C=" + bbs.root());
  environment.push_back("BRMK_CONSOLE=headless");
  environment.push_back("BRMK_KEYS=" + script);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(bbs.NodeDirectory());
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  int status = 0;
  if (spawned == 0) {
    waitpid(pid, &status, 0);
  }
  const double seconds = Seconds(Clock::now() - start);
  std::filesystem::current_path(previous);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? seconds : -1;
}

struct TerminalSearch {
  double seconds = -1;
  long long bytes = -1;
};

// The search has ended when row 18 shows neither the question nor the record counter: it
// clears the question as it starts and the counter as it ends, before the error tone and the
// message (the tone's duration is no part of the search).
bool WaitForSearchEnd(brmk::test::TmuxSession& tmux) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(600);
  while (Clock::now() < deadline) {
    const std::string row = tmux.CaptureRow(18);
    if (row.find("Enter text to Search for?") == std::string::npos &&
        row.find("Searching Record") == std::string::npos) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TerminalSearch SearchInTmux(const std::string& program, const brmk::bench::BenchBbs& bbs) {
  brmk::test::TmuxOptions options;
  options.working_directory = bbs.NodeDirectory();
  options.environment = {"BRMK_DRIVES=C=" + bbs.root()};
  brmk::test::TmuxSession tmux({program}, options);
  const auto long_wait = std::chrono::seconds(120);
  if (!tmux.Started() || !tmux.WaitForText("Press <ENTER> to Select", long_wait) ||
      !tmux.SendText("a") || !tmux.WaitForText("USER LISTING", long_wait) ||
      !tmux.SendKeys({"Enter"}) || !tmux.WaitForText("Record Number", long_wait) ||
      !tmux.SendKeys({"M-s"}) || !tmux.WaitForText("(1) Locate Security Level", long_wait) ||
      !tmux.SendText("2") || !tmux.WaitForText("Enter text to Search for?", long_wait) ||
      !tmux.SendText("NOBODY") || !tmux.WaitForText("NOBODY", long_wait)) {
    std::fprintf(stderr, "tmux: the search could not be started\n%s", tmux.Capture().c_str());
    return {};
  }
  const std::string copy = bbs.root() + "/terminal-output";
  tmux.CopyOutputTo(copy);
  const Clock::time_point start = Clock::now();
  tmux.SendKeys({"Enter"});
  if (!WaitForSearchEnd(tmux)) {
    std::fprintf(stderr, "tmux: the search did not end\n%s", tmux.Capture().c_str());
    return {};
  }
  TerminalSearch search;
  search.seconds = Seconds(Clock::now() - start);
  tmux.WaitForText("Search was unsuccessful!");
  tmux.StopCopyingOutput();
  std::error_code error;
  search.bytes = static_cast<long long>(std::filesystem::file_size(copy, error));
  std::filesystem::remove(copy, error);
  return search;
}

}  // namespace

// Usage: bench_edit_users_search [users [brmksm]]: 1,000,000 users and the brmksm of this
// build by default (another build's brmksm gives its figures to compare).
int main(int argc, char** argv) {
  const int users = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const std::string program = argc > 2 ? argv[2] : BRMKSM_PATH;
  const brmk::bench::BenchBbs bbs(users);
  if (!bbs.ok()) {
    std::fprintf(stderr, "the BBS could not be written\n");
    return 1;
  }
  std::vector<double> headless;
  std::vector<double> terminal;
  std::vector<double> bytes;
  for (int run = 0; run < kRuns; ++run) {
    const double hit = HeadlessSeconds(program, bbs, SearchScript("USER NUMBER 1"));
    const double whole = HeadlessSeconds(program, bbs, SearchScript("NOBODY"));
    headless.push_back(whole - hit);
    const TerminalSearch search = SearchInTmux(program, bbs);
    if (search.seconds < 0) {
      return 1;
    }
    terminal.push_back(search.seconds);
    bytes.push_back(static_cast<double>(search.bytes));
  }
  const double headless_s = Median(headless);
  const double terminal_s = Median(terminal);
  std::printf("Edit Users whole-file search of %d users (median of %d runs)\n", users, kRuns);
  std::printf("  headless:                  %8.3f s\n", headless_s);
  std::printf("  tmux (80x25):              %8.3f s (%.2f times headless)\n", terminal_s,
              terminal_s / headless_s);
  std::printf("  sent to the terminal:      %8.0f bytes\n", Median(bytes));
  return 0;
}
