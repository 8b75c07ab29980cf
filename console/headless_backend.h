#pragma once
// The headless backend: a full twin of the terminal for tests. Keys come from a script, the
// clock is virtual (waits cost no real time, see common/clock.h), tones are recorded, and the
// screen can be dumped as 25 text rows and 25 attribute rows.
//
// Started by StartConsole when BRMK_CONSOLE=headless; then BRMK_KEYS holds the key script,
// BRMK_SCREEN_DUMP names the file to which screens are appended (each {dump} step, the final
// screen at FinishConsole or when the keys run out; every dump is followed by a line "----"),
// and BRMK_HEADLESS_NOW="YYYY-MM-DD HH:MM:SS" sets the date and time at which the virtual clock
// starts (default 1996-05-15 12:00:00).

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
// {C-PgUp}, {C-PgDn}, {C-Up}, {C-Down}, {Space}, {A-x} for Alt+letter, {C-x} for Ctrl+letter,
// {key N} for the key code N, {{} for "{"; names are not case-sensitive), {wait N} lets N
// virtual ticks pass with no key, {dump} records the screen. Other characters are their CP437
// codes (the script is UTF-8 text: "é" is 130); a "\r" in the script is 13 like {Enter}.
struct ScriptStep {
  enum Kind { kKey, kWait, kDump } kind = kKey;
  int value = 0;  // key code or ticks
};
// Parses a script; an unknown {name} is reported in `error` (and the result is empty).
std::vector<ScriptStep> ParseKeyScript(std::string_view script, std::string* error = nullptr);
// The script text of steps (ParseKeyScript gives the steps back).
std::string FormatKeyScript(const std::vector<ScriptStep>& steps);

struct RecordedTone {
  int frequency_hz;
  int duration_ticks;
  long long at_tick;
};

// The exhaustion rule: the program has waited this many virtual ticks for a key (in
// WaitForInput, or by polling: 1,000 empty polls count as one tick) after the script ran out.
inline constexpr int kIdleTicksBeforeExhausted = 100;
inline constexpr int kEmptyPollsPerTick = 1000;

// While it lives, the backend's virtual clock is the clock source (SetClockSource). Ticks pass
// when the program waits (WaitTicks, WaitForInput) and use up {wait N} steps.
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
  // The handler must not return (it ends the process or throws).
  void SetOnExhausted(std::function<void()> handler);
  void SetDumpFile(std::string path);
  void SetDisplayKind(int kind);
  // When set, Shutdown writes the steps not yet used back into BRMK_KEYS, so that a program
  // started by the hand-over reads on where this one stopped.
  void SetPassScriptOn(bool pass_on);

  const std::vector<RecordedTone>& Tones() const;
  // Screens recorded by {dump} steps, each as DumpScreen text.
  const std::vector<std::string>& Dumps() const;
  // The steps not yet used.
  std::vector<ScriptStep> RemainingScript() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The backend that StartConsole makes for BRMK_CONSOLE=headless, from BRMK_KEYS and
// BRMK_SCREEN_DUMP, passing the rest of the script on at the end. nullptr (and the message in
// `error`) when the script does not parse.
std::unique_ptr<HeadlessBackend> HeadlessBackendFromEnvironment(std::string* error);

// The screen as 25 text rows (UTF-8 glyphs of CP437), then 25 rows of attributes as two hex
// digits a cell, each row ending in "\n".
std::string DumpScreen(const VideoMemory& video);
std::string ScreenTextRow(const VideoMemory& video, int row);
std::string ScreenAttributeRow(const VideoMemory& video, int row);

}  // namespace brmk
