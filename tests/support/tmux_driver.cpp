/*
 * Runs a program inside a private, detached tmux server and turns what tmux reports into text,
 * cells, cursor positions and exit statuses for tests. Every request goes through RunProgram,
 * which spawns a tmux client, drains its output and waits for it to end; the session itself lives
 * in the server and is reached by the socket in the temporary directory. The constructor must
 * write the configuration there before its command starts the server, and the destructor must kill
 * the server before deleting the directory. Waiting is done by polling until the state fits or a
 * deadline passes.
 */
#include "tests/support/tmux_driver.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

// POSIX leaves the declaration of environ to the program.
extern char** environ;

namespace brmk::test {
namespace {

// A pause between polls, on top of the time each poll takes to run a tmux client.
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr char kSessionName[] = "brmk";

// Runs argv with standard output into `output` (when given) and standard error discarded.
// Returns the exit status, or -1 when the program could not be started.
int RunProgram(const std::vector<std::string>& argv, std::string* output) {
  int pipe_fds[2];
  // Close-on-exec keeps both pipe ends out of the child, apart from the copy that dup2 makes as
  // its standard output. A stray write end would keep the read loop below from seeing the end.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  // The server must not think it is nested in the tmux the tests may run in.
  std::vector<char*> environment;
  std::size_t entries = 0;
  while (environ[entries] != nullptr) {
    ++entries;
  }
  environment.reserve(entries + 1);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // The lengths 5 and 10 take in the "=", so that a variable such as TMUX_TMPDIR is still passed
    // on.
    if (std::strncmp(*entry, "TMUX=", 5) != 0 && std::strncmp(*entry, "TMUX_PANE=", 10) != 0) {
      environment.push_back(*entry);
    }
  }
  environment.push_back(nullptr);
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const std::string& argument : argv) {
    // posix_spawnp wants char* but leaves the strings alone; the pointers hold as long as argv
    // does.
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);

  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before reading starts, or read would never report the end of
  // the output.
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return -1;
  }
  char buffer[4096];
  // Reads to the end before waiting for the child, even when the caller wants no output: a child
  // blocked on a full pipe would never exit.
  for (;;) {
    const ssize_t count = read(pipe_fds[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      break;
    }
    if (output != nullptr) {
      output->append(buffer, static_cast<std::size_t>(count));
    }
  }
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  // A program ended by a signal gives -1, just like one that could not be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool TerminfoExists(const std::string& name) {
  std::vector<std::string> directories;
  if (const char* own = std::getenv("TERMINFO")) {
    directories.emplace_back(own);
  }
  if (const char* home = std::getenv("HOME")) {
    directories.push_back(std::string(home) + "/.terminfo");
  }
  for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    directories.emplace_back(directory);
  }
  char hex[3];
  // Terminfo trees name the subdirectory by the first letter or by its hex code: "tmux-256color"
  // is looked for under both "t" and "74". The name must not be empty.
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  for (const std::string& directory : directories) {
    for (const std::string& letter : {std::string(1, name[0]), std::string(hex)}) {
      // With an error code, a directory that cannot be read counts as having no entry instead of
      // throwing.
      std::error_code error;
      const std::filesystem::path entry = std::filesystem::path(directory) / letter / name;
      if (std::filesystem::exists(entry, error)) {
        return true;
      }
    }
  }
  return false;
}

// The first type with an entry wins; the last resort is returned without being looked up.
std::string ChooseTerminalType() {
  for (const char* type : {"tmux-256color", "screen-256color"}) {
    if (TerminfoExists(type)) {
      return type;
    }
  }
  return "xterm-256color";
}

// Applies the parameters of one SGR sequence (ESC [ ... m) to `style`.
void ApplySgr(std::string_view parameters, TerminalCell& style) {
  // "38;5;208" becomes {38, 5, 208}. A missing number counts as 0, so an empty parameter string
  // gives {0}, a full reset, and "1;;4" gives {1, 0, 4}.
  std::vector<int> numbers;
  int number = 0;
  bool any = false;
  for (const char byte : parameters) {
    if (byte == ';' || byte == ':') {
      numbers.push_back(any ? number : 0);
      number = 0;
      any = false;
    } else if (byte >= '0' && byte <= '9') {
      number = number * 10 + (byte - '0');
      any = true;
    }
  }
  numbers.push_back(any ? number : 0);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int code = numbers[i];
    if (code == 0) {
      // A reset clears colours and attributes but must leave the cell's character alone.
      const std::string glyph = style.glyph;
      style = TerminalCell{};
      style.glyph = glyph;
    } else if (code == 1) {
      style.bold = true;
    } else if (code == 4) {
      style.underline = true;
    } else if (code == 5) {
      style.blink = true;
    } else if (code == 7) {
      style.reverse = true;
    } else if (code == 22) {
      style.bold = false;
    } else if (code == 24) {
      style.underline = false;
    } else if (code == 25) {
      style.blink = false;
    } else if (code == 27) {
      style.reverse = false;
    } else if (code >= 30 && code <= 37) {
      style.foreground = code - 30;
    } else if (code == 39) {
      style.foreground = -1;
    } else if (code >= 40 && code <= 47) {
      style.background = code - 40;
    } else if (code == 49) {
      style.background = -1;
    } else if (code >= 90 && code <= 97) {
      // The bright colours follow the eight normal ones: 91 becomes 9, and 97 becomes 15.
      style.foreground = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      style.background = code - 100 + 8;
    } else if (code == 38 || code == 48) {
      // The numbers after 38 or 48 must be skipped with it: in "38;5;208" the 5 would otherwise
      // turn blink on. For "38;2;10;20;30" four are skipped and the colour stays as it was.
      int& colour = code == 38 ? style.foreground : style.background;
      if (i + 2 < numbers.size() && numbers[i + 1] == 5) {
        colour = numbers[i + 2];
        i += 2;
      } else if (i + 4 < numbers.size() && numbers[i + 1] == 2) {
        i += 4;  // direct colour: not a palette number
      }
    }
  }
}

// Length of a character from its first byte: 0xE2 gives 3. ASCII and stray continuation bytes give
// 1, so the parser moves on whatever it meets.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  if (lead >= 0xC0) {
    return 2;
  }
  return 1;
}

}  // namespace

std::vector<std::vector<TerminalCell>> ParseCapturedScreen(std::string_view captured, int rows,
                                                           int columns) {
  std::vector<std::vector<TerminalCell>> screen(static_cast<std::size_t>(rows));
  // The style outlives the end of a row: what one sequence sets holds until a later one changes
  // it.
  TerminalCell style;
  std::size_t row = 0;
  std::size_t i = 0;
  while (i < captured.size() && row < screen.size()) {
    const auto byte = static_cast<unsigned char>(captured[i]);
    if (byte == '\n') {
      ++row;
      ++i;
    } else if (byte == 0x1B) {
      if (i + 1 < captured.size() && captured[i + 1] == '[') {
        // A control sequence runs to its final byte, 0x40 to 0x7E. Only those ending in "m" change
        // the style; the others are dropped. An unfinished one leaves `end` at the end of the
        // input, which ends the outer loop.
        std::size_t end = i + 2;
        while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7E)) {
          ++end;
        }
        if (end < captured.size() && captured[end] == 'm') {
          ApplySgr(captured.substr(i + 2, end - i - 2), style);
        }
        i = end + 1;
      } else {
        i += 2;
      }
    } else {
      // The limit keeps a character cut off at the end of the input within bounds.
      const std::size_t length = std::min(Utf8Length(byte), captured.size() - i);
      TerminalCell cell = style;
      cell.glyph = std::string(captured.substr(i, length));
      screen[row].push_back(cell);
      i += length;
    }
  }
  for (std::vector<TerminalCell>& line : screen) {
    // Short rows are filled with default blank cells and long ones cut, so callers can index every
    // row up to `columns`.
    line.resize(static_cast<std::size_t>(columns));
  }
  return screen;
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const TmuxOptions& options)
    : terminal_type_(ChooseTerminalType()), columns_(options.columns), rows_(options.rows) {
  // mkdtemp overwrites the X's, so this must be a writable array. On failure directory_ stays
  // empty, which tells the destructor that there is nothing to clean up.
  char directory[] = "/tmp/brmk-tmux-XXXXXX";
  if (mkdtemp(directory) == nullptr) {
    return;
  }
  directory_ = directory;
  socket_path_ = directory_ + "/socket";
  const std::string config_path = directory_ + "/tmux.conf";
  {
    // The block closes, and so flushes, the file before tmux reads it. remain-on-exit keeps the
    // pane after the program ends, which WaitForExit and late captures rely on; without a status
    // line the program gets every row.
    std::ofstream config(config_path);
    config << "set -g status off\n"
           << "set -g remain-on-exit on\n"
           << "set -g default-terminal " << terminal_type_ << "\n"
           << "set -g default-size " << columns_ << "x" << rows_ << "\n";
  }
  std::vector<std::string> arguments = {"tmux",        "-u",
                                        "-f",          config_path,
                                        "-S",          socket_path_,
                                        "new-session", "-d",
                                        "-s",          kSessionName,
                                        "-x",          std::to_string(columns_),
                                        "-y",          std::to_string(rows_)};
  if (!options.working_directory.empty()) {
    arguments.insert(arguments.end(), {"-c", options.working_directory});
  }
  // More than one word: tmux runs the command directly, without a shell. env sets the
  // entries last, so that they win over what tmux sets (TERM). A shell around it records the
  // exit status in a file: tmux does not always learn the status of a pane's process (its
  // "pane_dead_status" can stay empty when the terminal closes before the process is reaped).
  status_path_ = directory_ + "/status";
  // With sh -c, the first word after the script is $0, here the status file, and the rest is "$@".
  // Each environment entry needs its "=", since env takes the first word without one as the
  // program.
  arguments.insert(arguments.end(),
                   {"--", "/bin/sh", "-c", "\"$@\"; echo $? > \"$0\"", status_path_, "env", "--"});
  arguments.insert(arguments.end(), options.environment.begin(), options.environment.end());
  arguments.insert(arguments.end(), argv.begin(), argv.end());
  // This tells that the session was made, not that env found the program: a missing one shows up
  // later as an exit status of 127.
  started_ = RunProgram(arguments, nullptr) == 0;
}

TmuxSession::~TmuxSession() {
  if (directory_.empty()) {
    return;
  }
  // The client needs the socket to reach the server, so this comes before the directory is
  // removed.
  Tmux({"kill-server"});
  std::error_code error;
  std::filesystem::remove_all(directory_, error);
}

bool TmuxSession::Tmux(const std::vector<std::string>& arguments, std::string* output) {
  std::vector<std::string> command = {"tmux", "-u", "-S", socket_path_};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunProgram(command, output) == 0;
}

bool TmuxSession::SendKeys(const std::vector<std::string>& key_names) {
  std::vector<std::string> arguments = {"send-keys", "-t", kSessionName};
  arguments.insert(arguments.end(), key_names.begin(), key_names.end());
  return Tmux(arguments);
}

bool TmuxSession::SendText(std::string_view text) {
  // With -l, "Enter" is typed as five letters rather than pressed as a key.
  return Tmux({"send-keys", "-t", kSessionName, "-l", std::string(text)});
}

std::string TmuxSession::Capture() {
  std::string output;
  Tmux({"capture-pane", "-p", "-t", kSessionName}, &output);
  return output;
}

std::string TmuxSession::CaptureWithEscapes() {
  std::string output;
  // -N keeps trailing spaces, which can carry a background colour that CaptureCells has to see.
  Tmux({"capture-pane", "-p", "-e", "-N", "-t", kSessionName}, &output);
  return output;
}

std::vector<std::vector<TerminalCell>> TmuxSession::CaptureCells() {
  return ParseCapturedScreen(CaptureWithEscapes(), rows_, columns_);
}

std::string TmuxSession::CaptureRow(int row) {
  const std::string screen = Capture();
  std::size_t start = 0;
  // Skips row - 1 line ends: none for row 1, two for row 3. A row beyond the captured text gives
  // "".
  for (int i = 1; i < row; ++i) {
    start = screen.find('\n', start);
    if (start == std::string::npos) {
      return "";
    }
    ++start;
  }
  const std::size_t end = screen.find('\n', start);
  return screen.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TerminalCursor TmuxSession::Cursor() {
  std::string state;
  int row = 0;
  int column = 0;
  int visible = 0;
  if (!Tmux({"display-message", "-p", "-t", kSessionName, "#{cursor_y} #{cursor_x} #{cursor_flag}"},
            &state) ||
      std::sscanf(state.c_str(), "%d %d %d", &row, &column, &visible) != 3) {
    return {};
  }
  // tmux counts from 0: "0 4 1" becomes row 1, column 5, visible.
  return {row + 1, column + 1, visible != 0};
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The screen is looked at before the clock, so even a zero timeout checks once. A failed
    // capture is empty text and is simply tried again.
    if (Capture().find(text) != std::string::npos) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::WaitForExit(int* exit_status, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::string state;
    // "dead:status:signal"; a program ended by a signal has no status, one that exited none.
    if (Tmux({"display-message", "-p", "-t", kSessionName,
              "#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}"},
             &state) &&
        state.rfind("1:", 0) == 0) {
      if (exit_status == nullptr) {
        return true;
      }
      // The status the shell recorded; when the shell itself was ended by a signal (a hang-up
      // reaches the whole foreground group), what tmux knows of it.
      std::ifstream recorded(status_path_);
      int status = 0;
      if (recorded >> status) {
        *exit_status = status;
        return true;
      }
      // "1::15" has an empty status and signal 15, giving 143; "1:3:" gives 3. When both are
      // empty, polling goes on, as tmux may learn the status later.
      const std::size_t second = state.find(':', 2);
      const std::string tmux_status = state.substr(2, second - 2);
      const int signal = second == std::string::npos ? 0 : std::atoi(state.c_str() + second + 1);
      if (signal != 0 || !tmux_status.empty()) {
        *exit_status = signal != 0 ? 128 + signal : std::atoi(tmux_status.c_str());
        return true;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::Resize(int columns, int rows) {
  // CaptureCells shapes its result by these, so they must follow the window's size.
  columns_ = columns;
  rows_ = rows;
  return Tmux({"resize-window", "-t", kSessionName, "-x", std::to_string(columns), "-y",
               std::to_string(rows)});
}

bool TmuxSession::CopyOutputTo(const std::string& path) {
  // The path goes to a shell between single quotes, and a quote within it would end the quoting
  // early.
  if (path.find('\'') != std::string::npos) {
    return false;
  }
  return Tmux({"pipe-pane", "-O", "-t", kSessionName, "cat >> '" + path + "'"});
}

bool TmuxSession::StopCopyingOutput() {
  // pipe-pane without a command closes the pipe that is open.
  return Tmux({"pipe-pane", "-t", kSessionName});
}

}  // namespace brmk::test
