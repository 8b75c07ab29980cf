/*
 * Draws one help page over the whole screen and waits for Esc. ShowHelp saves the screen, draws
 * the frame and lets DrawPage look up the context in the index, then fetch the title and text
 * lines through HelpRecord. The files are taken from the program state already loaded, and their
 * numbers are checked against the sizes held, so a lookup that fails leaves the page short instead
 * of reading past the end.
 */
#include "brmksm/help/show_help.h"

#include <cstdint>
#include <string>
#include <vector>

#include "brmksm/help/help_file_format.h"
#include "brmksm/program/program_state.h"
#include "common/text.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/ui/saved_area.h"

namespace brmk::brmksm {
namespace {

constexpr std::size_t kIndexRecordBytes = 3;
constexpr int kTitleRow = 6;
constexpr int kFirstTextRow = 8;
constexpr int kLastTextRow = 20;  // row 21 holds the button
constexpr int kTextColumn = 10;
constexpr char kLineUpper = static_cast<char>(223);  // the upper half block
constexpr char kLineLower = static_cast<char>(220);  // the lower half block

// Record `record` (1-based) of the help text, trailing blanks kept; false when the file does
// not hold it.
bool HelpRecord(const HelpFiles& help, int record, std::string& line) {
  if (record < 1) {
    return false;
  }
  // Record 3 starts at byte 2 * 62 = 124; the test that follows asks for the whole 62 bytes, so a
  // cut last record is refused.
  const std::size_t start = static_cast<std::size_t>(record - 1) * kHelpLineBytes;
  if (start + kHelpLineBytes > help.text.size()) {
    return false;
  }
  line.assign(reinterpret_cast<const char*>(help.text.data()) + start, kHelpLineBytes);
  return true;
}

void DrawFrame(bool monochrome) {
  PaintBox(4, 5, 22, 76, 0x7F);
  DrawBox(4, 6, 22, 75, 1, 0x7F);
  PaintBox(22, 7, 22, 75, 0x70);
  PaintBox(4, 75, 22, 75, 0x70);
  PaintBox(1, 27, 3, 53, 0x11);
  DrawBox(1, 28, 3, 52, 1, 0x1D);
  PrintAt("USER FILE EDITOR HELP", 2, 30, 0x1E);
  PrintAt(" <ESC> ", 21, 31, 0x2E);
  PrintAt("to Quit Help ", 21, 38, 0x20);
  if (monochrome) {
    // The colours given to the boxes and texts above are replaced here by one plain attribute;
    // only the heading and the button line are then set apart. This must come after those calls.
    PaintBox(1, 1, kScreenRows, kScreenColumns, 0x07);
    PaintBox(2, 30, 2, 50, 0x70);
    PaintBox(21, 31, 21, 50, 0x70);
    return;
  }
  PrintAt(std::string(27, static_cast<char>(196)), 4, 29, 0x08);
  PaintBox(4, 75, 22, 75, 0x70);
  PaintBox(22, 7, 22, 74, 0x70);
  PaintBox(21, 31, 21, 37, 0x2E);
  PaintBox(21, 38, 21, 50, 0x20);
  PrintAt(std::string(20, kLineUpper), 22, 32, 0x70);
  PrintAt(std::string(1, kLineLower), 21, 51, 0x70);
}

// The title centred on row 6, one blank either side, with its shadow in colour.
void DrawTitle(const std::string& title, bool monochrome) {
  const int length = static_cast<int>(title.size());
  // On 80 columns a title of 10 characters starts at column 35 and with its blanks covers 34 to
  // 45. The shadow lies one row down and one column right, 35 to 46, closed by the half block at
  // 46.
  const int column = (kScreenColumns - length) / 2;
  PrintAt(" " + title + " ", kTitleRow, column - 1, monochrome ? 0x70 : 0x30);
  if (!monochrome) {
    PrintAt(std::string(static_cast<std::size_t>(length) + 2, kLineUpper), kTitleRow + 1, column,
            0x70);
    PrintAt(std::string(1, kLineLower), kTitleRow, column + length + 1, 0x70);
  }
}

void DrawPage(const HelpFiles& help, int help_context, bool monochrome) {
  if (help_context < 1) {
    return;
  }
  const std::size_t entry = static_cast<std::size_t>(help_context - 1) * kIndexRecordBytes;
  if (entry + kIndexRecordBytes > help.index.size()) {
    return;
  }
  const int first = GetInt16(help.index.data() + entry);
  const int count = help.index[entry + 2];
  std::string line;
  if (count < 1 || !HelpRecord(help, first, line)) {
    return;
  }
  // The record is padded to 62 bytes; without trimming, the blanks would count in the centring.
  DrawTitle(TrimRight(line), monochrome);
  // The count includes the title, so text runs from k = 1, on row 8, to count - 1, and stops at k
  // = 13, on row 20, to keep off the button.
  for (int k = 1; k < count && kFirstTextRow + k - 1 <= kLastTextRow; ++k) {
    if (!HelpRecord(help, first + k, line)) {
      break;
    }
    PrintAt(line, kFirstTextRow + k - 1, kTextColumn, monochrome ? 0x0F : 0x70);
  }
}

}  // namespace

void ShowHelp(int help_context) {
  const ProgramState& state = Program();
  // Must be made before the cursor is hidden and the screen cleared, as it holds what is put back
  // at the end.
  SavedScreenArea screen(kWholeScreen);
  Locate(std::nullopt, std::nullopt, false);
  SetColor(7, 0);
  Cls();
  DrawFrame(state.monochrome);
  DrawPage(state.help, help_context, state.monochrome);
  while (WaitKey() != key::kEsc) {
  }
}

}  // namespace brmk::brmksm
