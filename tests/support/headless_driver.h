#pragma once
// Driving screens through the headless console (console/headless_backend.h has the key script
// syntax): in this process with HeadlessSession, or a real program as a child with RunHeadless.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless_backend.h"
#include "tests/support/screen_dump.h"

namespace brmk::test {

// For its lifetime, the console runs on a HeadlessBackend with `script` and `display_kind`;
// the console is reset first (blank screen in 07, cursor home, empty type-ahead queue). The
// body must not call StartConsole or FinishConsole.
//
//   HeadlessSession session("abc{Enter}");
//   EXPECT_TRUE(session.Run([] { MainMenu(); }));   // true: the keys ran out
//   EXPECT_EQ(session.Text(1).substr(0, 4), "Main");
class HeadlessSession {
 public:
  explicit HeadlessSession(std::string_view script = "", int display_kind = 7);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // Runs `body` until it returns (false) or waits for a key after the script has run out (true;
  // the body is unwound from inside the wait).
  bool Run(const std::function<void()>& body);

  // The current video memory: a row's 80 glyphs (UTF-8), a row's attributes (2 hex digits a
  // cell), the whole screen as DumpScreen text, and parsed.
  std::string Text(int row) const;
  std::string Attrs(int row) const;
  std::string Screen() const;
  ScreenDump Parsed() const;

  const std::vector<RecordedTone>& Tones() const;
  // The screens of the {dump} steps, as DumpScreen text.
  const std::vector<std::string>& Dumps() const;
  HeadlessBackend& backend() { return *backend_; }

 private:
  HeadlessBackend* backend_;  // owned by the console
};

struct HeadlessRun {
  int exit_status = -1;  // the exit code, or 128 + the signal that ended the program
  bool timed_out = false;
  // DumpScreen texts: one per {dump} step, and the final screen last (written when the program
  // ends through FinishConsole or waits for a key after the script has run out).
  std::vector<std::string> dumps;
  std::string stdout_text;
  std::string stderr_text;

  // The last dump parsed (empty when there is none).
  ScreenDump Final() const;
};

// How RunProgram starts a program.
struct ProgramOptions {
  std::string working_dir;                       // "" keeps the current directory
  std::map<std::string, std::string> extra_env;  // e.g. {{"BRMK_DRIVES", "C=/tmp/x"}}
  std::string stdin_path = "/dev/null";          // its standard input
  bool own_session = false;  // a session of its own (setsid): no controlling terminal at all
  int timeout_seconds = 60;  // then it is killed
};

// Runs a program (argv[0] is its path) and waits for it. Its environment is this process's
// without any BRMK_ variable, plus `extra_env`; standard output and error are collected (the
// result has no dumps).
HeadlessRun RunProgram(const std::vector<std::string>& argv, const ProgramOptions& options);

// Runs a program (argv[0] is its path) with BRMK_CONSOLE=headless, the key script in BRMK_KEYS
// and a dump file, in `working_dir` (or the current directory when empty), and waits for it
// (killed after `timeout_seconds`). The child's environment is this process's without any
// BRMK_ variable, plus `extra_env` (e.g. {{"BRMK_DRIVES", "C=/tmp/x"}, {"BRMK_DISPLAY", "mono"}}).
// Standard input is /dev/null.
HeadlessRun RunHeadless(const std::vector<std::string>& argv, std::string_view script,
                        const std::string& working_dir = "",
                        const std::map<std::string, std::string>& extra_env = {},
                        int timeout_seconds = 60);

}  // namespace brmk::test
