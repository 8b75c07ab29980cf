// A terminal smaller than 80 x 25, played by this test on a pseudo-terminal: the program asks
// it to resize itself with the window-size control sequence, and at its end asks for the old
// size back, but only when the terminal did follow.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace brmk {
namespace {

class SmallTerminal {
 public:
  // Starts the render sample on a pseudo-terminal of `columns` x `rows`.
  SmallTerminal(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      execl(BRMK_RENDER_SAMPLE_PATH, BRMK_RENDER_SAMPLE_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~SmallTerminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
      close(master_);
    }
  }
  SmallTerminal(const SmallTerminal&) = delete;
  SmallTerminal& operator=(const SmallTerminal&) = delete;

  bool Started() const { return pid_ > 0 && master_ >= 0; }

  // Reads what the program writes until the output from `from` on holds `text`.
  bool WaitFor(const std::string& text, std::size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || ReadSome(100) == Read::kEnd) {
        return false;
      }
    }
    return true;
  }

  // Reads until the program has closed the terminal; its exit status.
  int WaitForExit() {
    while (ReadSome(10000) == Read::kData) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void Resize(int columns, int rows) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);  // the program's terminal gets SIGWINCH
  }

  void Type(const std::string& keys) const {
    [[maybe_unused]] const ssize_t written = write(master_, keys.data(), keys.size());
  }

  const std::string& output() const { return output_; }

 private:
  enum class Read { kData, kNothing, kEnd };  // kEnd: the program closed the terminal

  Read ReadSome(int timeout_ms) {
    pollfd fd = {master_, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) {
      return Read::kNothing;
    }
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) {
      return Read::kEnd;
    }
    output_.append(buffer, static_cast<std::size_t>(count));
    return Read::kData;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

constexpr char kCtrlY[] = "\x19";

TEST(TerminalResize, ATerminalThatFollowsTheRequestGetsItsOldSizeBackAtTheEnd) {
  SmallTerminal terminal(60, 20);
  ASSERT_TRUE(terminal.Started());
  ASSERT_TRUE(terminal.WaitFor("\x1b[8;25;80t")) << terminal.output();
  terminal.Resize(80, 25);
  ASSERT_TRUE(terminal.WaitFor("Render sample")) << terminal.output();
  const std::size_t drawn = terminal.output().find("Render sample");
  terminal.Type(kCtrlY);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_NE(terminal.output().find("\x1b[8;20;60t", drawn), std::string::npos)
      << terminal.output().substr(drawn);
}

TEST(TerminalResize, ATerminalThatDoesNotFollowShowsTheNoticeAndKeepsItsSize) {
  SmallTerminal terminal(60, 20);
  ASSERT_TRUE(terminal.Started());
  ASSERT_TRUE(terminal.WaitFor("Terminal needs 80x25 (now 60x20)")) << terminal.output();
  EXPECT_NE(terminal.output().find("a tmux status line takes a row"), std::string::npos);
  EXPECT_EQ(terminal.output().find("Render sample"), std::string::npos);
  // Enlarged by hand to more than 80 x 25: the screen at the top left, and no size request at
  // the end (the user chose this size).
  terminal.Resize(100, 30);
  ASSERT_TRUE(terminal.WaitFor("Render sample")) << terminal.output();
  terminal.Type(kCtrlY);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_EQ(terminal.output().find("\x1b[8;20;60t"), std::string::npos);
}

}  // namespace
}  // namespace brmk
