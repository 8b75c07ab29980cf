// The terminal backend: ncursesw for output, raw bytes from the terminal for keys.
//
// Output: the cells that changed since the last present are drawn as the Unicode glyphs of
// their CP437 codes, in colour pairs allocated as needed; the 80 x 25 area sits at the top
// left, and while the terminal is smaller a centred notice replaces it. Keys: the terminal is in
// raw mode without keypad translation; the bytes are read here and decoded by DecodeKey, with
// the lone-Esc timeout. Window changes arrive through SIGWINCH and a self-pipe, so that a wait
// wakes up and redraws.

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// curses must come after the standard headers: it defines macros such as `timeout`.
#include <curses.h>
#include <term.h>

#include "common/clock.h"
#include "console/cp437.h"
#include "console/terminal_backend.h"
#include "console/terminal_device.h"
#include "console/terminal_keys.h"
#include "console/terminal_style.h"

namespace brmk {
namespace {

// The write end of the self-pipe of the live backend, for the SIGWINCH handler.
volatile sig_atomic_t g_wake_write_fd = -1;

void OnWindowChange(int /*signal*/) {
  const int saved_errno = errno;
  const int fd = g_wake_write_fd;
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = saved_errno;
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The glyphs need a UTF-8 character type; only LC_CTYPE is set, so that number formatting
// stays that of the C locale.
void UseUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
    return;
  }
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

// A string capability of the terminal, or nullptr when it has none (tigetstr gives -1 for a
// name that is not a string capability).
const char* StringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) {
    return nullptr;
  }
  return value;
}

// Bytes read from the terminal per read call, and read calls per poll of the keyboard.
constexpr int kReadChunkBytes = 256;
constexpr int kMaxReadsPerPoll = 16;

// DECSCUSR shapes: blinking block and blinking underline, as the PC cursor blinks.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

constexpr char kNoticeFormat[] = "Terminal needs 80x25 (now %dx%d)";

class TerminalBackend final : public ConsoleBackend {
 public:
  TerminalBackend(SCREEN* screen, FILE* output, FILE* input, int wake_read_fd, int wake_write_fd,
                  const struct sigaction& previous_winch)
      : screen_(screen),
        output_(output),
        input_(input),
        input_fd_(fileno(input)),
        output_fd_(fileno(output)),
        wake_read_fd_(wake_read_fd),
        wake_write_fd_(wake_write_fd),
        previous_winch_(previous_winch) {
    capabilities_.has_colours = has_colors();
    if (capabilities_.has_colours) {
      start_color();
      capabilities_.colour_count = COLORS;
    }
    set_shape_ = StringCapability("Ss");
    reset_shape_ = StringCapability("Se");
    erase();
    refresh();
  }

  ~TerminalBackend() override { Shutdown(); }

  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const VideoMemory& video, const CursorState& cursor) override {
    if (shut_down_) {
      return;
    }
    if (left_) {
      // Shown when the terminal is taken back.
      shown_ = video;
      shown_cursor_ = cursor;
      have_video_ = true;
      return;
    }
    ServiceWindowChange();
    Draw(video, cursor);
  }

  int PollKey() override {
    if (shut_down_ || left_) {
      return 0;
    }
    ServiceWindowChange();
    ReadInput();
    return keys_.Next(NowMs());
  }

  void WaitForInput(int max_ticks) override {
    int timeout_ms =
        max_ticks <= 0 ? 0 : static_cast<int>(std::ceil(max_ticks * 1000.0 / kTicksPerSecond));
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
    const int escape_ms = keys_.MsUntilTimeout(now_ms);
    if (escape_ms >= 0) {
      timeout_ms = std::min(timeout_ms, escape_ms);
    }
    std::array<pollfd, 2> fds = {
        {{input_open_ ? input_fd_ : -1, POLLIN, 0}, {wake_read_fd_, POLLIN, 0}}};
    poll(fds.data(), fds.size(), timeout_ms);
    ServiceWindowChange();
    ReadInput();
  }

  // The bell once; the console waits out the duration itself.
  void Tone(int /*frequency_hz*/, int /*duration_ticks*/) override {
    if (!shut_down_ && !left_) {
      beep();
    }
  }

  int DisplayKind() override { return capabilities_.has_colours ? 7 : 6; }

  void Leave() override {
    if (shut_down_ || left_) {
      return;
    }
    RestoreCursor();
    def_prog_mode();
    endwin();
    left_ = true;
  }

  void Return() override {
    if (shut_down_ || !left_) {
      return;
    }
    reset_prog_mode();
    left_ = false;
    UpdateSize();
  }

  void Shutdown() override {
    if (shut_down_) {
      return;
    }
    if (!left_) {
      RestoreCursor();
      endwin();
    }
    shut_down_ = true;
    delscreen(screen_);
    std::fclose(output_);
    std::fclose(input_);
    g_wake_write_fd = -1;
    sigaction(SIGWINCH, &previous_winch_, nullptr);
    close(wake_read_fd_);
    close(wake_write_fd_);
  }

 private:
  static constexpr int kUnknownShape = -1;

  static bool SameCursor(const CursorState& a, const CursorState& b) {
    return a.row == b.row && a.column == b.column && a.visible == b.visible &&
           a.first_scan_line == b.first_scan_line && a.last_scan_line == b.last_scan_line;
  }

  bool Fits() const { return LINES >= kScreenRows && COLS >= kScreenColumns; }

  // Pre: not left and not shut down.
  void Draw(const VideoMemory& video, const CursorState& cursor) {
    // The console presents before every key poll: an unchanged screen costs nothing.
    if (screen_matches_ && video == shown_ && SameCursor(cursor, shown_cursor_)) {
      return;
    }
    shown_cursor_ = cursor;
    if (!Fits()) {
      shown_ = video;
      have_video_ = true;
      if (!notice_shown_) {
        DrawNotice();
      }
      return;
    }
    if (notice_shown_) {
      erase();
      notice_shown_ = false;
      screen_matches_ = false;
    }
    for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
      const int offset = cell * 2;
      if (screen_matches_ && video[offset] == shown_[offset] &&
          video[offset + 1] == shown_[offset + 1]) {
        continue;
      }
      DrawCell(cell, video[offset], video[offset + 1]);
    }
    shown_ = video;
    have_video_ = true;
    screen_matches_ = true;
    const CursorShape shape = ShapeOfCursor(cursor);
    if (shape != CursorShape::kHidden) {
      move(cursor.row - 1, cursor.column - 1);
    }
    refresh();
    ApplyCursorShape(shape);
  }

  void DrawCell(int cell, std::uint8_t character, std::uint8_t attribute) {
    const CellStyle style = StyleOfAttribute(attribute, capabilities_);
    const char32_t glyph = style.hidden || character == 0 ? U' ' : Cp437ToUnicode(character);
    const wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
    attr_t attributes = A_NORMAL;
    if (style.bold) {
      attributes |= A_BOLD;
    }
    if (style.blink) {
      attributes |= A_BLINK;
    }
    if (style.reverse) {
      attributes |= A_REVERSE;
    }
    if (style.underline) {
      attributes |= A_UNDERLINE;
    }
    const short pair = capabilities_.has_colours ? PairOf(style) : 0;
    cchar_t drawn;
    setcchar(&drawn, text, attributes, pair, nullptr);
    mvadd_wch(cell / kScreenColumns, cell % kScreenColumns, &drawn);
  }

  // The colour pair of the style's colours, allocated on first use; pair 0 (the terminal's
  // default colours) once the terminal's pairs are used up.
  short PairOf(const CellStyle& style) {
    short& pair = pairs_[style.foreground * 16 + style.background];
    if (pair == 0 && next_pair_ < COLOR_PAIRS) {
      if (init_pair(next_pair_, static_cast<short>(style.foreground),
                    static_cast<short>(style.background)) == OK) {
        pair = next_pair_;
      }
      ++next_pair_;
    }
    return pair;
  }

  void DrawNotice() {
    erase();
    char text[64];
    std::snprintf(text, sizeof text, kNoticeFormat, COLS, LINES);
    const int length = static_cast<int>(std::strlen(text));
    mvaddnstr(LINES / 2, std::max(0, (COLS - length) / 2), text, COLS);
    refresh();
    ApplyCursorShape(CursorShape::kHidden);
    notice_shown_ = true;
    screen_matches_ = false;
  }

  void ApplyCursorShape(CursorShape shape) {
    const int wanted = static_cast<int>(shape);
    if (wanted == applied_shape_) {
      return;
    }
    applied_shape_ = wanted;
    if (shape == CursorShape::kHidden) {
      curs_set(0);
      return;
    }
    if (set_shape_ != nullptr) {
      curs_set(1);
      const int shape_number = shape == CursorShape::kBlock ? kBlinkingBlock : kBlinkingUnderline;
      EmitCapability(tiparm(set_shape_, shape_number));
      return;
    }
    if (shape == CursorShape::kUnderline || curs_set(2) == ERR) {
      curs_set(1);
    }
  }

  // Puts the terminal's own cursor back (visible, its default shape).
  void RestoreCursor() {
    if (reset_shape_ != nullptr) {
      EmitCapability(reset_shape_);
    }
    curs_set(1);
    applied_shape_ = kUnknownShape;
  }

  // Pre: curses has flushed its own output (refresh), so the order of bytes is kept.
  void EmitCapability(const char* sequence) {
    if (sequence == nullptr) {
      return;
    }
    std::fputs(sequence, output_);
    std::fflush(output_);
  }

  // Reads what the terminal has sent without blocking.
  void ReadInput() {
    for (int reads = 0; input_open_ && reads < kMaxReadsPerPoll; ++reads) {
      pollfd fd = {input_fd_, POLLIN, 0};
      if (poll(&fd, 1, 0) <= 0) {
        return;
      }
      if ((fd.revents & POLLIN) == 0) {
        // Hung up or failed: no more keys will come; waits then only sleep.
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
      keys_.Add(std::string_view(buffer, static_cast<std::size_t>(count)), NowMs());
    }
  }

  // Handles a window change signalled through the self-pipe.
  void ServiceWindowChange() {
    char buffer[64];
    bool signalled = false;
    while (read(wake_read_fd_, buffer, sizeof buffer) > 0) {
      signalled = true;
    }
    if (signalled) {
      UpdateSize();
    }
  }

  // Takes the terminal's present size and redraws everything.
  void UpdateSize() {
    winsize size{};
    if (ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resize_term(size.ws_row, size.ws_col);
    }
    clearok(curscr, TRUE);
    erase();
    screen_matches_ = false;
    notice_shown_ = false;
    applied_shape_ = kUnknownShape;
    if (have_video_) {
      const VideoMemory video = shown_;
      Draw(video, shown_cursor_);
    } else if (!Fits()) {
      DrawNotice();
    } else {
      refresh();
    }
  }

  SCREEN* screen_;
  FILE* output_;
  FILE* input_;
  int input_fd_;
  int output_fd_;
  int wake_read_fd_;
  int wake_write_fd_;
  struct sigaction previous_winch_;
  TerminalCapabilities capabilities_;
  const char* set_shape_ = nullptr;    // terminfo Ss (cursor shape), when the terminal has it
  const char* reset_shape_ = nullptr;  // terminfo Se
  TerminalKeyReader keys_;

  VideoMemory shown_{};  // what the last present showed
  CursorState shown_cursor_;
  bool have_video_ = false;
  bool screen_matches_ = false;  // the terminal shows `shown_` (no full redraw needed)
  bool notice_shown_ = false;
  int applied_shape_ = kUnknownShape;

  std::array<short, 256> pairs_{};  // colour pair of foreground * 16 + background; 0 none yet
  short next_pair_ = 1;

  bool input_open_ = true;
  bool left_ = false;
  bool shut_down_ = false;
};

// Raw bytes: no translation of CR, eight bits, no flow control. (curses' meta() is not used
// for the eighth bit: it would switch xterm to sending Alt as bit 7 instead of an ESC prefix.)
void MakeInputRaw(int input_fd) {
  termios modes{};
  if (tcgetattr(input_fd, &modes) != 0) {
    return;
  }
  modes.c_iflag &= ~(ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF);
  modes.c_cflag = (modes.c_cflag & ~CSIZE) | CS8;
  tcsetattr(input_fd, TCSANOW, &modes);
}

}  // namespace

std::unique_ptr<ConsoleBackend> MakeTerminalBackendOn(int input_fd, int output_fd,
                                                      const char* terminal_type) {
  UseUtf8Locale();
  FILE* output = fdopen(fcntl(output_fd, F_DUPFD_CLOEXEC, 0), "w");
  FILE* input = fdopen(fcntl(input_fd, F_DUPFD_CLOEXEC, 0), "r");
  int wake[2] = {-1, -1};
  if (output == nullptr || input == nullptr || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (output != nullptr) {
      std::fclose(output);
    }
    if (input != nullptr) {
      std::fclose(input);
    }
    return nullptr;
  }
  // Installed before curses starts, so that curses keeps its hands off SIGWINCH.
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = OnWindowChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  g_wake_write_fd = wake[1];
  sigaction(SIGWINCH, &action, &previous);

  SCREEN* screen = newterm(terminal_type, output, input);
  if (screen == nullptr) {
    g_wake_write_fd = -1;
    sigaction(SIGWINCH, &previous, nullptr);
    close(wake[0]);
    close(wake[1]);
    std::fclose(output);
    std::fclose(input);
    return nullptr;
  }
  set_term(screen);
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  MakeInputRaw(fileno(input));
  def_prog_mode();
  return std::make_unique<TerminalBackend>(screen, output, input, wake[0], wake[1], previous);
}

std::unique_ptr<ConsoleBackend> MakeTerminalBackend() {
  std::unique_ptr<ConsoleBackend> backend =
      MakeTerminalBackendOn(STDIN_FILENO, STDOUT_FILENO, nullptr);
  if (backend == nullptr) {
    const char* type = std::getenv("TERM");
    std::fprintf(stderr, "cannot use the terminal (TERM=%s)\n", type != nullptr ? type : "");
    std::exit(1);
  }
  return backend;
}

}  // namespace brmk
