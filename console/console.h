#pragma once
// The console operations every screen is built from. Video memory is the single source of
// truth: 80 x 25 cells of two bytes (character in code page 437, attribute), the cell at row r,
// column c at byte offset (r - 1) * 160 + (c - 1) * 2. Rows and columns are 1-based.
// Attribute: bits 0-3 foreground, 4-6 background, 7 blink.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/image.h"
#include "console/keys.h"

namespace brmk {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kVideoBytes = kScreenRows * kScreenColumns * 2;
using VideoMemory = std::array<std::uint8_t, kVideoBytes>;

struct CursorState {
  int row = 1, column = 1;
  bool visible = true;
  int first_scan_line = 6, last_scan_line = 7;  // 6-7 underline; 0-7 block
};

// --- Start and end ----------------------------------------------------------------------------
// How a program uses the console. An interactive program needs a terminal: standard input and
// output when both are terminals, else the controlling terminal (/dev/tty); without one it ends
// at once with a one-line message on standard error and a failure status. A batch (a program's
// keywords, as cron runs them) draws on the terminal when its standard output is one, and
// otherwise runs with the screen kept off-screen and no keyboard (standard input is never
// taken for keys).
enum class ConsoleUse { kInteractive, kBatch };

// Starts the console with the backend chosen by BRMK_CONSOLE ("terminal", the default, or
// "headless") and `use`, installs the handling of the signals that end a program (the terminal
// is put back, the transient files removed; common/ending_signals.h), and loads BRMK_TYPEAHEAD
// into the type-ahead queue (removing the variable).
//
// BRMK_TYPEAHEAD holds keystrokes as bytes, at most 15 of them: a byte is a keystroke with that
// character code, "%HH" (two hex digits) is the byte HH, and the byte 0 followed by a byte is one
// extended keystroke with that byte as scan code (written "%00" and the byte, since the
// environment cannot hold a NUL). So "INBRMK" is six keystrokes and "%00%3B" is F1.
void StartConsole(ConsoleUse use = ConsoleUse::kInteractive);
// Ends the console: restores the terminal, then performs the hand-over when the type-ahead queue
// starts with a program name and Enter: the program is looked up case-insensitively beside the
// running executable, then on PATH, and exec'd in the current directory with the rest of the
// queue in BRMK_TYPEAHEAD. When it cannot be found or started, writes one line to standard error
// and returns 127. Otherwise returns `exit_status` (the status to exit with).
int FinishConsole(int exit_status);
// The message a program ends with: CP437 lines written to standard error by FinishConsole,
// once the terminal is restored (a terminal may not keep the last screen). Every code is
// written as its UTF-8 glyph, control codes included, so that text from the data files (a
// configured path) can never act on the terminal. Replaces the message set before.
void SetClosingMessage(std::vector<std::string> cp437_lines);
// Adds one line to the closing message.
void AddClosingLine(std::string cp437_line);
// The closing message as it stands (for tests that run a program in their own process).
const std::vector<std::string>& ClosingMessage();
// Puts video memory (blanks in attribute 07), cursor, teletype attribute, type-ahead queue and
// closing message back to their state at start. For in-process tests that run several screens
// in one process.
void ResetConsole();

// The video memory and cursor (read-only view, for tests and backends).
const VideoMemory& Video();
VideoMemory& MutableVideo();
const CursorState& Cursor();

// --- Drawing ----------------------------------------------------------------------------------
// The attribute of a colour pair: (f AND 15) + (f AND 16) * 8 + (b AND 7) * 16.
constexpr int ColourAttribute(int foreground, int background) {
  return (foreground & 15) + (foreground & 16) * 8 + (background & 7) * 16;
}

void ShowImage(const ScreenImage& image, int destination_offset);
void PrintAt(std::string_view text, int row, int column, int attribute);
void PrintAtCursor(std::string_view text, int attribute);
void PaintBox(int row1, int column1, int row2, int column2, int attribute);
// Attribute 0xFF writes spaces and keeps each cell's attribute.
void ClearBox(int row1, int column1, int row2, int column2, int attribute);
// Style 1 single, 2 double, 3 double horizontal + single vertical, 4 single horizontal + double
// vertical lines; any other value draws the outline in the character of that code.
void DrawBox(int row1, int column1, int row2, int column2, int style, int attribute);

// The cells of a rectangle (2 bytes a cell, row by row) and back.
std::vector<std::uint8_t> SaveRect(int row1, int column1, int row2, int column2);
void RestoreRect(int row1, int column1, int row2, int column2,
                 const std::vector<std::uint8_t>& cells);

// Moves and shapes the cursor; an omitted argument keeps its value.
void Locate(std::optional<int> row = std::nullopt, std::optional<int> column = std::nullopt,
            std::optional<bool> visible = std::nullopt,
            std::optional<int> first_scan_line = std::nullopt,
            std::optional<int> last_scan_line = std::nullopt);

// --- Teletype output --------------------------------------------------------------------------
// Sets the attribute of teletype output and of Cls (colour pair as ColourAttribute).
void SetColor(int foreground, int background);
int TeletypeAttribute();
// Clears the screen in the teletype attribute and homes the cursor.
void Cls();
// Writes text at the cursor in the teletype attribute, with CR, LF, BS, BEL, line wrap and
// scrolling, and the ANSI sequences ESC [ ... m (colours) and ESC [ n D (cursor left).
void WriteTeletype(std::string_view text);

// --- Keyboard, time and sound -----------------------------------------------------------------
// 0 when no key is waiting, else the key code (the type-ahead queue comes first). The screen is
// presented first, at most once a tick: a loop that polls between pieces of work (a search, a
// listing) shows its progress without drawing every step. Video memory always holds every
// update, and every wait below presents the last state; work that runs long without calling
// the console presents first.
int GetKey();
// Waits for a key, sleeping until one arrives (for a screen with nothing else due: a screen
// that shows a clock or watches a file polls with GetKey and GiveUpSlice or WaitForInputTicks
// instead).
int WaitKey();
// Discards every waiting key.
void FlushKeys();
// Hands the rest of the time slice over: an idle wait for input of at most one tick (the
// screen is presented first).
void GiveUpSlice();
// An idle wait for input of at most `max_ticks` ticks, for a screen with nothing due before
// then (a clock of whole seconds sleeps until its second changes); the screen is presented
// first. A key that arrives ends the wait and stays for GetKey.
void WaitForInputTicks(int max_ticks);
// Waits until the tick counter has changed n times (the screen is presented first).
void WaitTicks(int ticks);
// Sounds a note and waits out its duration.
void Tone(int frequency_hz, int duration_ticks);
// Four notes: 300 Hz 3 ticks, 200 Hz 3, 100 Hz 2, 60 Hz 3.
void ErrorTone();
// Places at most 15 keystrokes in the type-ahead queue, replacing what it held. A NUL followed
// by a byte is one extended keystroke with that byte as scan code (GetKey gives minus it).
void StuffKeys(std::string_view keystrokes);
// The keystrokes waiting in the type-ahead queue, as GetKey would return them.
std::vector<int> TypeAheadQueue();

// The display kind 1..11; 6 (VGA mono) or 7 (VGA colour) here. BRMK_DISPLAY=colour|mono forces.
int DisplayKind();
// True for the kinds that select the monochrome image and attributes (1, 2, 4, 6, 8).
bool IsMonochromeKind(int kind);

// Draws the video memory on the terminal now (done before every wait by itself).
void Present();

}  // namespace brmk
