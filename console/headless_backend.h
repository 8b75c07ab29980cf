#pragma once
// The headless backend: a full twin of the terminal for tests. Keys come from a script, the
// clock is virtual (waits cost no real time, see common/clock.h), tones are recorded, and the
// screen can be dumped as 25 text rows and 25 attribute rows.
//
// Started by StartConsole when BRMK_CONSOLE=headless; then BRMK_KEYS holds the key script and
// BRMK_SCREEN_DUMP names the file to which {dump} steps and the end of the script write screens.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace brmk {

// A key script: plain characters are their codes; {Name} is a named key ({Enter}, {Esc},
// {Tab}, {S-Tab}, {BS}, {Up}, {Down}, {Left}, {Right}, {Home}, {End}, {PgUp}, {PgDn}, {Ins},
// {Del}, {F1}..{F12}, {S-F1}, {C-F1}, {A-F1}, {C-Left}, {C-Right}, {C-Home}, {C-End},
// {C-PgUp}, {C-PgDn}, {A-x} for Alt+letter, {C-x} for Ctrl+letter, {{} for "{"), {wait N}
// lets N virtual ticks pass with no key, {dump} records the screen.
struct ScriptStep {
  enum Kind { kKey, kWait, kDump } kind = kKey;
  int value = 0;  // key code or ticks
};
// Parses a script; an unknown {name} is reported in `error` (and the result is empty).
std::vector<ScriptStep> ParseKeyScript(std::string_view script, std::string* error = nullptr);

struct RecordedTone {
  int frequency_hz;
  int duration_ticks;
  long long at_tick;
};

class HeadlessBackend : public ConsoleBackend {
 public:
  explicit HeadlessBackend(std::vector<ScriptStep> script);
  ~HeadlessBackend() override;

  void Present(const VideoMemory& video, const CursorState& cursor) override;
  int PollKey() override;
  void WaitForInput(int max_ticks) override;
  void Tone(int frequency_hz, int duration_ticks) override;
  int DisplayKind() override;
  void Leave() override;
  void Return() override;
  void Shutdown() override;

  // Called when the program waits for a key and the script is exhausted (after a grace of
  // idle ticks). The default dumps the screen (when a dump file is set) and ends the process
  // with status 0; an in-process test installs one that throws to unwind back to the test.
  void SetOnExhausted(std::function<void()> handler);
  void SetDumpFile(std::string path);
  void SetDisplayKind(int kind);

  const std::vector<RecordedTone>& Tones() const;
  // Screens recorded by {dump} steps, each as DumpScreen text.
  const std::vector<std::string>& Dumps() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The screen as 25 text rows (UTF-8 glyphs of CP437), then 25 rows of attributes as two hex
// digits a cell, each row ending in "\n".
std::string DumpScreen(const VideoMemory& video);
std::string ScreenTextRow(const VideoMemory& video, int row);
std::string ScreenAttributeRow(const VideoMemory& video, int row);

}  // namespace brmk
