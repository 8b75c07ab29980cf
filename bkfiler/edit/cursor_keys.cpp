/*
 * Changes the editor's row and column for one cursor key and writes nothing to the screen. Moves
 * stop at the edges instead of wrapping, and a move up or down keeps the column. An unknown key
 * leaves the cursor where it is, and the result is a default KeyResult in each case.
 */
#include "bkfiler/edit/cursor_keys.h"

#include <algorithm>
#include <string>

#include "bkfiler/edit/row_text.h"
#include "bkfiler/screen/entry_rows.h"
#include "console/keys.h"

namespace brmk::bkfiler {

namespace {

// F9: the row of the last non-blank character of rows 7 to 22 (row 7 when all are blank).
int LastTextRow() {
  // The search runs upwards and ends before row 7, which is therefore the answer both when it
  // holds the last text and when all rows are blank.
  for (int row = kLastEntryRow; row > kFileLineRow; --row) {
    if (!IsBlankRow(EntryRow(row))) {
      return row;
    }
  }
  return kFileLineRow;
}

}  // namespace

KeyResult MoveCursor(EntryEditor& editor, int key) {
  const std::string row = EntryRow(editor.row);
  switch (key) {
    case key::kUp:
      editor.row = std::max(editor.row - 1, kFileLineRow);
      break;
    case key::kDown:
      editor.row = std::min(editor.row + 1, kLastEntryRow);
      break;
    case key::kLeft:
      editor.column = std::max(editor.column - 1, 1);
      break;
    case key::kRight:
      editor.column = std::min(editor.column + 1, kLastTextColumn);
      break;
    case key::kHome:
      editor.column = 1;
      break;
    case key::kEnd:
      // End may go one column further than the Right key, to 80, so that the cursor can stand
      // behind a text that fills column 79.
      editor.column = std::min(EndColumn(row), kLastTextColumn + 1);
      break;
    case key::kF9:
      editor.row = LastTextRow();
      // The row is read anew, because `row` still holds the text of the row the cursor has left.
      editor.column = std::min(EndColumn(EntryRow(editor.row)), kLastTextColumn + 1);
      break;
    case key::kCtrlHome:
      editor.row = kFileLineRow;
      editor.column = 1;
      break;
    case key::kCtrlRight:
      if (IsBlankRow(row)) {
        editor.column = 1;
      } else if (const int next = NextWordStart(row, editor.column); next > 0) {
        editor.column = next;
      }
      break;
    case key::kCtrlLeft:
      if (IsBlankRow(row)) {
        editor.column = 1;
      } else if (const int previous = PreviousWordStart(row, editor.column); previous > 0) {
        editor.column = previous;
      }
      break;
    default:
      break;
  }
  return {};
}

}  // namespace brmk::bkfiler
