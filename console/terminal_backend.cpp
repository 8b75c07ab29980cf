// The terminal backend: the terminal's own description (terminfo) for output, raw bytes from
// the terminal for keys.
//
// Output: TerminalPainter writes the cells that changed since the last present; the 80 x 25
// area sits at the top left, and while the terminal is smaller a centred notice replaces it
// (after one request to an xterm-compatible terminal to resize itself). Keys: the terminal is
// in raw mode; the bytes are read here and decoded by DecodeKey, with the lone-Esc timeout.
// Window changes arrive through SIGWINCH and a self-pipe, so that a wait wakes up and redraws.
// A signal that ends the program puts the terminal back through the bytes and modes kept in
// `emergency` below.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/ending_signals.h"
#include "console/terminal_backend.h"
#include "console/terminal_device.h"
#include "console/terminal_keys.h"
#include "console/terminal_painter.h"

namespace brmk {
namespace {

// The write end of the self-pipe of the live backend, for the SIGWINCH handler, and the flag
// that spares a key poll the read of the pipe.
volatile sig_atomic_t g_wake_write_fd = -1;
volatile sig_atomic_t g_window_changed = 0;

void OnWindowChange(int /*signal*/) {
  const int saved_errno = errno;
  g_window_changed = 1;
  const int fd = g_wake_write_fd;
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = saved_errno;
}

// What a signal handler needs to put the terminal back: its modes at start and the bytes that
// leave the screen. Changed only while the ending signals are deferred.
struct EmergencyRestore {
  int fd = -1;  // -1: nothing to put back
  termios modes{};
  std::array<char, 1024> bytes{};
  std::size_t length = 0;
};
EmergencyRestore emergency;

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void RestoreTerminalForEnding() {
  if (emergency.fd < 0) {
    return;
  }
  WriteAll(emergency.fd, emergency.bytes.data(), emergency.length);
  tcsetattr(emergency.fd, TCSANOW, &emergency.modes);
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Bytes read from the terminal per read call, and read calls per poll of the keyboard.
constexpr int kReadChunkBytes = 256;
constexpr int kMaxReadsPerPoll = 16;

// How long the start waits for a terminal to follow the request to resize itself.
constexpr int kResizeWaitMs = 250;

// CAN: a terminal that was in the middle of a control sequence when a signal came drops it, so
// that the bytes after it are read as they are meant.
constexpr char kCancelSequence[] = "\x18";

std::vector<std::string> NoticeLines(int columns, int rows) {
  char size[64];
  std::snprintf(size, sizeof size, "Terminal needs 80x25 (now %dx%d)", columns, rows);
  return {size, "Make the window larger; a tmux status line takes a row."};
}

// Raw bytes: no echo, no line editing, no signals from keys (Ctrl-C, Ctrl-\ and Ctrl-Z are
// keys), no translation of CR, eight bits, no flow control.
termios RawModes(const termios& modes) {
  termios raw = modes;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~(CSIZE | PARENB)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

class TerminalBackend final : public ConsoleBackend {
 public:
  TerminalBackend(int input_fd, int output_fd, const termios& modes, const TerminalStrings& strings,
                  int wake_read_fd, int wake_write_fd, const struct sigaction& previous_winch)
      : input_fd_(input_fd),
        output_fd_(output_fd),
        saved_modes_(modes),
        strings_(strings),
        painter_(strings),
        wake_read_fd_(wake_read_fd),
        wake_write_fd_(wake_write_fd),
        previous_winch_(previous_winch) {
    capabilities_ = CapabilitiesOf(strings_);
    ReadSize();
    // What puts the terminal back is in place before anything changes it.
    UpdateEmergency();
    SetEndingCleanup(RestoreTerminalForEnding);
    tcsetattr(input_fd_, TCSANOW, &raw_modes_);
    if (!Fits()) {
      AskForFullSize();
      UpdateEmergency();
    }
    std::string out;
    painter_.Acquire(rows_, out);
    Write(out);
    if (!Fits()) {
      DrawNotice();
    }
  }

  ~TerminalBackend() override { Shutdown(); }

  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const VideoMemory& video, const CursorState& cursor) override {
    if (shut_down_) {
      return;
    }
    // Kept for a redraw: after a window change, and when the terminal is taken back.
    video_ = video;
    cursor_ = cursor;
    have_video_ = true;
    if (left_) {
      return;
    }
    ServiceWindowChange();
    Draw();
  }

  // A loop may poll between records of a long search: the terminal is read at most once a
  // millisecond, which a typist cannot tell from always.
  int PollKey() override {
    if (shut_down_ || left_) {
      return 0;
    }
    ServiceWindowChange();
    const std::int64_t now_ms = NowMs();
    if (now_ms != input_read_ms_) {
      input_read_ms_ = now_ms;
      ReadInput();
    }
    return keys_.Next(now_ms);
  }

  void WaitForInput(int max_ticks) override {
    int timeout_ms =
        max_ticks < 0
            ? -1
            : static_cast<int>(std::ceil(std::max(max_ticks, 0) * 1000.0 / kTicksPerSecond));
    if (shut_down_ || left_) {
      if (timeout_ms > 0) {
        poll(nullptr, 0, timeout_ms);
      }
      return;
    }
    ServiceWindowChange();
    ReadInput();
    const std::int64_t now_ms = NowMs();
    if (keys_.KeyReady(now_ms)) {
      return;
    }
    if (!input_open_ && max_ticks < 0) {
      // The terminal is gone and the program waits for a key that cannot come: it ends as it
      // does when the hang-up signal arrives.
      EndProcessNow(128 + SIGHUP);
    }
    const int escape_ms = keys_.MsUntilTimeout(now_ms);
    if (escape_ms >= 0) {
      timeout_ms = timeout_ms < 0 ? escape_ms : std::min(timeout_ms, escape_ms);
    }
    std::array<pollfd, 2> fds = {
        {{input_open_ ? input_fd_ : -1, POLLIN, 0}, {wake_read_fd_, POLLIN, 0}}};
    poll(fds.data(), fds.size(), timeout_ms);
    ServiceWindowChange();
    ReadInput();
  }

  // The bell once, then the note's duration.
  void Tone(int /*frequency_hz*/, int duration_ticks) override {
    if (!shut_down_ && !left_) {
      Write(strings_.bell_sound.empty() ? std::string("\a") : strings_.bell_sound);
    }
    if (duration_ticks > 0) {
      Clock().SleepTicks(duration_ticks);
    }
  }

  int DisplayKind() override { return capabilities_.has_colours ? 7 : 6; }

  void Leave() override {
    if (shut_down_ || left_) {
      return;
    }
    GiveBack();
    left_ = true;
  }

  void Return() override {
    if (shut_down_ || !left_) {
      return;
    }
    left_ = false;
    tcsetattr(input_fd_, TCSANOW, &raw_modes_);
    ReadSize();
    std::string out;
    painter_.Acquire(rows_, out);
    Write(out);
    UpdateEmergency();
    notice_shown_ = false;
    if (have_video_ || !Fits()) {
      Draw();
    }
  }

  void Shutdown() override {
    if (shut_down_) {
      return;
    }
    if (!left_) {
      GiveBack();
    }
    if (asked_resize_ && rows_ == kScreenRows && columns_ == kScreenColumns) {
      Write(WindowSizeRequest(old_rows_, old_columns_));
    }
    shut_down_ = true;
    {
      const DeferEndingSignals deferred;
      emergency.fd = -1;
      SetEndingCleanup(nullptr);
    }
    g_wake_write_fd = -1;
    sigaction(SIGWINCH, &previous_winch_, nullptr);
    close(wake_read_fd_);
    close(wake_write_fd_);
    close(input_fd_);
    if (output_fd_ != input_fd_) {
      close(output_fd_);
    }
  }

 private:
  bool Fits() const { return rows_ >= kScreenRows && columns_ >= kScreenColumns; }

  // Pre: not left and not shut down.
  void Draw() {
    std::string out;
    if (!Fits()) {
      if (!notice_shown_) {
        DrawNotice();
      }
      return;
    }
    notice_shown_ = false;
    if (!have_video_ || painter_.Shows(video_, cursor_)) {
      return;
    }
    painter_.Paint(video_, cursor_, rows_, out);
    Write(out);
  }

  void DrawNotice() {
    std::string out;
    painter_.PaintNotice(NoticeLines(columns_, rows_), rows_, columns_, out);
    Write(out);
    notice_shown_ = true;
  }

  // The terminal as the program found it: attributes, cursor, normal screen, modes.
  void GiveBack() {
    std::string out;
    painter_.Release(rows_, out);
    Write(out);
    tcsetattr(input_fd_, TCSANOW, &saved_modes_);
    const DeferEndingSignals deferred;
    emergency.length = 0;  // the modes are still put back: a child may have changed them
  }

  // Asks an xterm-compatible terminal to become 80 x 25 and waits a moment for it to follow.
  // Other terminals ignore the request; the notice then asks for a larger window.
  void AskForFullSize() {
    asked_resize_ = true;
    old_rows_ = rows_;
    old_columns_ = columns_;
    Write(WindowSizeRequest(kScreenRows, kScreenColumns));
    pollfd fd = {wake_read_fd_, POLLIN, 0};
    poll(&fd, 1, kResizeWaitMs);
    DrainWakeUps();
    ReadSize();
  }

  // The bytes a signal handler writes: a cancelled control sequence, the screen given back,
  // and the old window size when it was changed at start.
  void UpdateEmergency() {
    std::string out = kCancelSequence;
    TerminalPainter painter(strings_);
    painter.Release(rows_, out);
    if (asked_resize_ && rows_ == kScreenRows && columns_ == kScreenColumns) {
      out += WindowSizeRequest(old_rows_, old_columns_);
    }
    const DeferEndingSignals deferred;
    emergency.fd = output_fd_;
    emergency.modes = saved_modes_;
    emergency.length = std::min(out.size(), emergency.bytes.size());
    std::memcpy(emergency.bytes.data(), out.data(), emergency.length);
  }

  void Write(const std::string& bytes) {
    if (output_open_) {
      WriteAll(output_fd_, bytes.data(), bytes.size());
    }
  }

  // Reads what the terminal has sent without blocking. While the notice is shown the keys are
  // dropped: they would act on a screen that cannot be seen.
  void ReadInput() {
    for (int reads = 0; input_open_ && reads < kMaxReadsPerPoll; ++reads) {
      pollfd fd = {input_fd_, POLLIN, 0};
      if (poll(&fd, 1, 0) <= 0) {
        return;
      }
      if ((fd.revents & POLLIN) == 0) {
        // Hung up or failed: no more keys will come.
        input_open_ = false;
        return;
      }
      char buffer[kReadChunkBytes];
      const ssize_t count = read(input_fd_, buffer, sizeof buffer);
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        continue;
      }
      if (count <= 0) {
        input_open_ = false;
        return;
      }
      if (Fits()) {
        keys_.Add(std::string_view(buffer, static_cast<std::size_t>(count)), NowMs());
      } else {
        keys_ = TerminalKeyReader();
      }
    }
  }

  bool DrainWakeUps() {
    char buffer[64];
    bool signalled = false;
    while (read(wake_read_fd_, buffer, sizeof buffer) > 0) {
      signalled = true;
    }
    return signalled;
  }

  // Handles a window change signalled through the self-pipe: the new size, drawn anew.
  void ServiceWindowChange() {
    if (g_window_changed == 0) {
      return;
    }
    g_window_changed = 0;
    if (!DrainWakeUps()) {
      return;
    }
    ReadSize();
    UpdateEmergency();
    painter_.Invalidate();
    notice_shown_ = false;
    Draw();
  }

  void ReadSize() {
    winsize size{};
    if (ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows_ = size.ws_row;
      columns_ = size.ws_col;
    }
  }

  int input_fd_;
  int output_fd_;
  termios saved_modes_;
  termios raw_modes_ = RawModes(saved_modes_);
  TerminalStrings strings_;
  TerminalCapabilities capabilities_;
  TerminalPainter painter_;
  int wake_read_fd_;
  int wake_write_fd_;
  struct sigaction previous_winch_;
  TerminalKeyReader keys_;

  int rows_ = kScreenRows;
  int columns_ = kScreenColumns;
  bool asked_resize_ = false;  // the start asked the terminal to become 80 x 25
  int old_rows_ = 0;           // its size before
  int old_columns_ = 0;

  VideoMemory video_{};  // what the program last presented
  CursorState cursor_;
  bool have_video_ = false;
  bool notice_shown_ = false;

  bool input_open_ = true;
  std::int64_t input_read_ms_ = -1;  // when PollKey last read the terminal
  bool output_open_ = true;
  bool left_ = false;
  bool shut_down_ = false;
};

}  // namespace

std::unique_ptr<ConsoleBackend> MakeTerminalBackendOn(int input_fd, int output_fd,
                                                      const char* terminal_type,
                                                      std::string* refusal) {
  std::string reason;
  TerminalStrings strings;
  termios modes{};
  if (!LoadTerminalStrings(terminal_type, output_fd, strings, reason)) {
    if (refusal != nullptr) {
      *refusal = reason;
    }
    return nullptr;
  }
  if (tcgetattr(input_fd, &modes) != 0) {
    if (refusal != nullptr) {
      *refusal = "the keyboard is not a terminal";
    }
    return nullptr;
  }
  const int input = fcntl(input_fd, F_DUPFD_CLOEXEC, 0);
  const int output = input_fd == output_fd ? input : fcntl(output_fd, F_DUPFD_CLOEXEC, 0);
  int wake[2] = {-1, -1};
  if (input < 0 || output < 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    for (const int fd : {input, output == input ? -1 : output}) {
      if (fd >= 0) {
        close(fd);
      }
    }
    if (refusal != nullptr) {
      *refusal = std::string("cannot use the terminal: ") + std::strerror(errno);
    }
    return nullptr;
  }
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = OnWindowChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  g_wake_write_fd = wake[1];
  sigaction(SIGWINCH, &action, &previous);
  return std::make_unique<TerminalBackend>(input, output, modes, strings, wake[0], wake[1],
                                           previous);
}

TerminalOpening OpenTerminal() {
  TerminalOpening opening;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    opening.backend = MakeTerminalBackendOn(STDIN_FILENO, STDOUT_FILENO, nullptr, &opening.refusal);
    return opening;
  }
  // As pagers and editors do: the keyboard and screen of the controlling terminal.
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) {
    opening.refusal =
        "no terminal: standard input or output is not a terminal, and there is no controlling "
        "terminal (/dev/tty)";
    return opening;
  }
  opening.backend = MakeTerminalBackendOn(tty, tty, nullptr, &opening.refusal);
  close(tty);
  return opening;
}

std::unique_ptr<ConsoleBackend> MakeTerminalBackend() {
  TerminalOpening opening = OpenTerminal();
  if (opening.backend == nullptr) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, opening.refusal.c_str());
    std::exit(kNoTerminalStatus);
  }
  return std::move(opening.backend);
}

}  // namespace brmk
