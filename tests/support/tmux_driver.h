#pragma once
// Driving a program through a real terminal: a detached tmux server of its own (private
// socket in a temporary directory), one pane of exactly 80 x 25 by default, keys in with
// send-keys, the screen out with capture-pane. The server is killed and its directory removed
// when the session object goes away.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace brmk::test {

struct TmuxOptions {
  std::string working_directory;         // "" keeps the current directory
  std::vector<std::string> environment;  // "NAME=value" for the program (TERM too)
  int columns = 80;
  int rows = 25;
};

// One cell of a captured screen. Colours are terminal colour numbers (0-255), -1 the default.
struct TerminalCell {
  std::string glyph = " ";  // UTF-8
  int foreground = -1;
  int background = -1;
  bool bold = false, blink = false, reverse = false, underline = false;
};

// Where the terminal's cursor is (1-based) and whether it shows.
struct TerminalCursor {
  int row = 0, column = 0;
  bool visible = false;
};

class TmuxSession {
 public:
  // Starts argv (run directly, no shell) in the pane. TERM inside is tmux-256color, or
  // screen-256color / xterm-256color when that has no terminfo entry here.
  explicit TmuxSession(const std::vector<std::string>& argv, const TmuxOptions& options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // True when tmux started the session.
  bool Started() const { return started_; }
  // The TERM tmux gives the pane (a TERM entry in TmuxOptions::environment overrides it).
  const std::string& TerminalType() const { return terminal_type_; }

  // Sends tmux key names, one key each: "Enter", "Escape", "BSpace", "Tab", "BTab", "F1",
  // "S-F1", "C-F1", "M-F1", "Up", "C-Left", "Home", "End", "PPage", "NPage", "C-PPage", "IC",
  // "DC", "C-c", "M-a", "a" ... Returns false when tmux refuses one.
  bool SendKeys(const std::vector<std::string>& key_names);
  // Types text literally (send-keys -l).
  bool SendText(std::string_view text);

  // The visible screen: one line per row, each ending in "\n" (trailing spaces trimmed).
  std::string Capture();
  // The same with the SGR colour sequences of capture-pane -e.
  std::string CaptureWithEscapes();
  // The visible screen as rows of cells, parsed from CaptureWithEscapes (rows x columns).
  std::vector<std::vector<TerminalCell>> CaptureCells();
  // Row `row` (1-based) of Capture, without its "\n".
  std::string CaptureRow(int row);

  // The cursor of the pane (row 0 when tmux cannot tell).
  TerminalCursor Cursor();

  // Polls the screen until it contains `text`.
  bool WaitForText(std::string_view text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until the program has ended; `exit_status` gets its status, or 128 + signal. With
  // `exit_status`, false also when the status cannot be learnt before the timeout.
  bool WaitForExit(int* exit_status = nullptr,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Resizes the window (the program gets SIGWINCH).
  bool Resize(int columns, int rows);
  // Appends everything the program writes to the terminal from now on to the file at `path`
  // (tmux pipe-pane); StopCopyingOutput ends it.
  bool CopyOutputTo(const std::string& path);
  bool StopCopyingOutput();

 private:
  // Runs tmux on this session's socket; `output` gets its standard output. True on status 0.
  bool Tmux(const std::vector<std::string>& arguments, std::string* output = nullptr);

  std::string directory_;  // holds the socket and the configuration file
  std::string socket_path_;
  std::string status_path_;
  std::string terminal_type_;
  int columns_;
  int rows_;
  bool started_ = false;
};

// Parses capture-pane -e output into `rows` x `columns` cells.
std::vector<std::vector<TerminalCell>> ParseCapturedScreen(std::string_view captured, int rows,
                                                           int columns);

}  // namespace brmk::test
