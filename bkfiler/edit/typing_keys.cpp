#include "bkfiler/edit/typing_keys.h"

#include <algorithm>
#include <array>
#include <string>

#include "bkfiler/edit/file_line_fields.h"
#include "bkfiler/edit/row_text.h"
#include "bkfiler/screen/entry_rows.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/ui/insert_state.h"

namespace brmk::bkfiler {

namespace {

// ┌ ┐ └ ┘ ─ │ ├ ┤ ┴ ┬, and ╔ ╗ ╚ ╝ ═ ║ ╠ ╣ ╩ ╦.
constexpr std::array<char, 10> kSingleLines = {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4',
                                               '\xB3', '\xC3', '\xB4', '\xC1', '\xC2'};
constexpr std::array<char, 10> kDoubleLines = {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD',
                                               '\xBA', '\xCC', '\xB9', '\xCA', '\xCB'};
constexpr int kTabColumns = 8;
constexpr int kContinuationColumn = 32;  // "| " of a description line

bool OnFileLineFields(const EntryEditor& editor) {
  return editor.row == kFileLineRow && editor.column < kDescriptionStartColumn;
}

// Applies `change` to the text of the cursor's row.
template <typename Change>
void ChangeRow(const EntryEditor& editor, Change change) {
  std::string row = EntryRow(editor.row);
  change(row);
  SetEntryRow(editor.row, row);
}

void Backspace(EntryEditor& editor) {
  // Left of the description the file line's columns stay where they are.
  if (editor.column == 1 ||
      (editor.row == kFileLineRow && editor.column <= kDescriptionStartColumn)) {
    return;
  }
  --editor.column;
  ChangeRow(editor,
            [&](std::string& row) { DeleteCharacters(row, editor.column, 1, kLastTextColumn); });
}

void Delete(const EntryEditor& editor) {
  if (editor.column > kLastTextColumn) {
    return;
  }
  const int last = editor.row == kFileLineRow ? FieldEnd(editor.column) : kLastTextColumn;
  ChangeRow(editor, [&](std::string& row) { DeleteCharacters(row, editor.column, 1, last); });
}

void Tab(EntryEditor& editor) {
  if (editor.row == kFileLineRow) {
    editor.column = NextFieldColumn(editor.column);
    return;
  }
  if (KeyboardInsertState().on()) {
    const int count = std::clamp(kLastTextColumn - editor.column, 0, kTabColumns);
    ChangeRow(editor,
              [&](std::string& row) { InsertBlanks(row, editor.column, count, kLastTextColumn); });
    editor.column += count;
    return;
  }
  editor.column += kTabColumns;
  if (editor.column > kScreenColumns) {
    editor.column = 1;
    editor.row = std::min(editor.row + 1, kLastEntryRow);
  }
}

void ShiftTab(EntryEditor& editor) {
  if (editor.row == kFileLineRow) {
    editor.column = NextFieldColumn(editor.column);
    return;
  }
  const std::string row = EntryRow(editor.row);
  if (editor.column <= kTabColumns || row[static_cast<std::size_t>(editor.column - 2)] != ' ') {
    return;
  }
  int blanks = 0;
  while (blanks < kTabColumns && row[static_cast<std::size_t>(editor.column - 2 - blanks)] == ' ') {
    ++blanks;
  }
  editor.column -= blanks;
  ChangeRow(editor, [&](std::string& text) {
    DeleteCharacters(text, editor.column, blanks, kLastTextColumn);
  });
}

void Enter(EntryEditor& editor) {
  if (editor.row < kLastEntryRow) {
    ++editor.row;
    ChangeRow(editor, [](std::string& row) { row.replace(kContinuationColumn - 1, 2, "| "); });
  }
  editor.column = kDescriptionStartColumn;
}

void DeleteWord(EntryEditor& editor) {
  if (OnFileLineFields(editor)) {
    ChangeRow(editor,
              [&](std::string& row) { BlankColumns(row, editor.column, FieldEnd(editor.column)); });
    return;
  }
  ChangeRow(editor, [&](std::string& row) {
    if (IsBlankRow(row) || editor.column > kLastTextColumn) {
      return;
    }
    const int next = NextWordStart(row, editor.column);
    const int count = (next > 0 ? next : kLastTextColumn + 1) - editor.column;
    DeleteCharacters(row, editor.column, count, kLastTextColumn);
  });
}

void DeleteLine(const EntryEditor& editor) {
  if (editor.row == kFileLineRow) {
    return;
  }
  for (int row = editor.row; row < kLastEntryRow; ++row) {
    SetEntryRow(row, EntryRow(row + 1));
  }
  SetEntryRow(kLastEntryRow, "");
}

void InsertLine(EntryEditor& editor) {
  if (editor.row == kFileLineRow || !IsBlankRow(EntryRow(kLastEntryRow))) {
    return;
  }
  for (int row = kLastEntryRow; row > editor.row; --row) {
    SetEntryRow(row, EntryRow(row - 1));
  }
  SetEntryRow(editor.row, "");
  --editor.row;
  editor.column = 1;
  StuffKeys("\r");  // Enter puts "| " and the cursor on the new line
}

void ClearToEnd(const EntryEditor& editor) {
  if (OnFileLineFields(editor)) {
    return;
  }
  ChangeRow(editor, [&](std::string& row) { BlankColumns(row, editor.column, kLastTextColumn); });
}

}  // namespace

char DrawingCharacter(int key) {
  if (key <= key::kShiftF1 && key > key::kShiftF1 - 10) {
    return kSingleLines[static_cast<std::size_t>(key::kShiftF1 - key)];
  }
  if (key <= key::kCtrlF1 && key > key::kCtrlF1 - 10) {
    return kDoubleLines[static_cast<std::size_t>(key::kCtrlF1 - key)];
  }
  return 0;
}

KeyResult TypeCharacter(EntryEditor& editor, int key) {
  char c = static_cast<char>(key);
  if (OnFileLineFields(editor)) {
    if (!TakeFileLineCharacter(editor.column, c)) {
      ErrorTone();
      return {};
    }
    ChangeRow(editor,
              [&](std::string& row) { row[static_cast<std::size_t>(editor.column - 1)] = c; });
    ++editor.column;
    return {};
  }
  if (editor.column > kLastTextColumn) {
    return {};
  }
  ChangeRow(editor, [&](std::string& row) {
    if (KeyboardInsertState().on()) {
      InsertCharacter(row, editor.column, c, kLastTextColumn);
    } else {
      row[static_cast<std::size_t>(editor.column - 1)] = c;
    }
  });
  ++editor.column;
  return {};
}

KeyResult TypeDrawingCharacter(EntryEditor& editor, int key) {
  if (editor.row == kFileLineRow || editor.column >= kLastTextColumn) {
    return {};
  }
  const char c = DrawingCharacter(key);
  ChangeRow(editor,
            [&](std::string& row) { row[static_cast<std::size_t>(editor.column - 1)] = c; });
  ++editor.column;
  return {};
}

KeyResult EditRows(EntryEditor& editor, int key) {
  switch (key) {
    case key::kBackspace:
      Backspace(editor);
      break;
    case key::kDel:
      Delete(editor);
      break;
    case key::kTab:
      Tab(editor);
      break;
    case key::kShiftTab:
      ShiftTab(editor);
      break;
    case key::kEnter:
      Enter(editor);
      break;
    case key::kCtrlT:
      DeleteWord(editor);
      break;
    case key::kCtrlY:
      DeleteLine(editor);
      break;
    case key::kAltI:
      InsertLine(editor);
      break;
    case key::kCtrlEnd:
      ClearToEnd(editor);
      break;
    default:
      break;
  }
  return {};
}

}  // namespace brmk::bkfiler
