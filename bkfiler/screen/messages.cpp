#include "bkfiler/screen/messages.h"

#include <string>

#include "bkfiler/program_state.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr int kStatusRow = 15;
constexpr int kBatchErrorPauseTicks = 18;
constexpr std::string_view kRelatedTo = "This error message is related to: ";

}  // namespace

void ShowStatus(std::string_view text) {
  ClearBox(kStatusRow, 1, kStatusRow, kScreenColumns, 7);
  PrintCentred(text, kStatusRow, Program().attributes.status);
}

void PrintCentred(std::string_view text, int row, int attribute, int column, int width) {
  const int length = static_cast<int>(text.size());
  PrintAt(text, row, column + (length < width ? (width - length) / 2 : 0), attribute);
}

void PressAKey(bool clear_rows) {
  const std::vector<std::uint8_t> screen = SaveRect(1, 1, kScreenRows, kScreenColumns);
  const CursorState cursor = Cursor();
  if (clear_rows) {
    ClearBox(24, 1, 25, kScreenColumns, 7);
  }
  PrintAt(" Press a Key ", 25, 34, 241);
  WaitKey();
  RestoreRect(1, 1, kScreenRows, kScreenColumns, screen);
  Locate(cursor.row, cursor.column, cursor.visible, cursor.first_scan_line, cursor.last_scan_line);
}

void ShowFileError(std::string_view what, DosError error, bool batch) {
  ErrorTone();
  PrintCentred(what, 10, 14);
  const std::string_view text = ErrorTextOf(error);
  const std::string line = std::string(kRelatedTo) + std::string(text);
  ClearBox(kStatusRow, 1, kStatusRow, kScreenColumns, 7);
  PrintCentred(line, kStatusRow, 7);
  const int text_column = 1 + (kScreenColumns - static_cast<int>(line.size())) / 2 +
                          static_cast<int>(kRelatedTo.size());
  PaintBox(kStatusRow, text_column, kStatusRow, text_column + static_cast<int>(text.size()) - 1,
           143);
  AddClosingLine(std::string(what) + ": " + std::string(text));
  if (batch) {
    WaitTicks(kBatchErrorPauseTicks);
  } else {
    PressAKey();
  }
}

}  // namespace brmk::bkfiler
