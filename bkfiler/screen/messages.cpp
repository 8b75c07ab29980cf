/*
 * Prints centred texts, the status line and the report of a file error. ShowFileError saves the
 * screen, prints on rows 10 and 15, keeps the message as a closing line and then waits, in a way
 * that depends on whether someone is there to press a key.
 */
#include "bkfiler/screen/messages.h"

#include <string>

#include "bkfiler/program_state.h"
#include "console/console.h"
#include "console/ui/press_a_key.h"
#include "console/ui/saved_area.h"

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
  // A text of 20 characters in 80 columns starts 30 columns in; one as wide as the field or wider
  // starts at `column` and is not cut here.
  PrintAt(text, row, column + (length < width ? (width - length) / 2 : 0), attribute);
}

void ShowFileError(std::string_view what, DosError error, bool batch) {
  // Taken before the first print, so that it holds the screen without the error lines.
  SavedScreenArea before;
  ErrorTone();
  PrintCentred(what, 10, 14);
  const std::string_view text = ErrorTextOf(error);
  const std::string line = std::string(kRelatedTo) + std::string(text);
  ClearBox(kStatusRow, 1, kStatusRow, kScreenColumns, 7);
  PrintCentred(line, kStatusRow, 7);
  // Repeats the centring of PrintCentred to find where the error's own text begins. A line of 60
  // characters starts in column 11, and the 34 characters of kRelatedTo put the text at column 45.
  // The sum holds for lines of up to 80 characters.
  const int text_column = 1 + (kScreenColumns - static_cast<int>(line.size())) / 2 +
                          static_cast<int>(kRelatedTo.size());
  PaintBox(kStatusRow, text_column, kStatusRow, text_column + static_cast<int>(text.size()) - 1,
           143);
  AddClosingLine(std::string(what) + ": " + std::string(text));
  if (batch) {
    WaitTicks(kBatchErrorPauseTicks);
  } else {
    PressAKey(before);
  }
}

}  // namespace brmk::bkfiler
