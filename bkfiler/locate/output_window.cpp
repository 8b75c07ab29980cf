/*
 * Prints lines into a rectangle of the screen that scrolls when it is full, and on top of that
 * holds the output after every 19 lines until Enter or Esc.
 */
#include "bkfiler/locate/output_window.h"

#include <string>

#include "bkfiler/program_state.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr int kLinesBetweenPauses = 18;
constexpr int kPauseRow = 24;
constexpr int kPauseColumn = 19;
constexpr int kPauseLastColumn = 70;

}  // namespace

int OutputWindow::Print(std::string_view text, int attribute) {
  const ScreenRect& a = area_;
  // With rows 4 to 23 and next_row_ at 24, rows 5 to 23 move up to 4 to 22 and the new line goes
  // on row 23.
  if (next_row_ > a.row2) {
    if (a.row2 > a.row1) {
      RestoreRect(a.row1, a.column1, a.row2 - 1, a.column2,
                  SaveRect(a.row1 + 1, a.column1, a.row2, a.column2));
    }
    next_row_ = a.row2;
  }
  const int row = next_row_++;
  const std::size_t width = static_cast<std::size_t>(a.column2) - a.column1 + 1;
  std::string line(text.substr(0, width));
  // Padding to the full width wipes what the row showed before.
  line.resize(width, ' ');
  PrintAt(line, row, a.column1, attribute);
  return row;
}

bool PagedOutput::Print(std::string_view text, int attribute, int& row) {
  row = window_.Print(text, attribute);
  // The 19th line takes the count past 18 and brings the pause.
  if (++lines_since_pause_ <= kLinesBetweenPauses) {
    return true;
  }
  lines_since_pause_ = 0;
  PrintAt(" Press ENTER to continue or ESC to Abort ", kPauseRow, kPauseColumn,
          Program().attributes.status);
  for (;;) {
    const int key = WaitKey();
    if (key == key::kEsc) {
      return false;
    }
    if (key == key::kEnter) {
      ClearBox(kPauseRow, kPauseColumn, kPauseRow, kPauseLastColumn, 7);
      return true;
    }
  }
}

}  // namespace brmk::bkfiler
