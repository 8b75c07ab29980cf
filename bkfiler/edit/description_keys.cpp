/*
 * Reworks the description shown in the entry rows. Each change reads the rows as text, passes them
 * to a text routine and writes the result back to the same rows. The rows themselves hold the
 * working state, so a whole change must be computed before the first row is overwritten.
 */
#include "bkfiler/edit/description_keys.h"

#include <optional>
#include <string>
#include <vector>

#include "bkfiler/edit/entry_display.h"
#include "bkfiler/edit/justify.h"
#include "bkfiler/edit/text_case.h"
#include "bkfiler/screen/entry_rows.h"
#include "common/text.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/ui/screen_cells.h"

namespace brmk::bkfiler {

namespace {

constexpr int kContinuationColumn = 32;
constexpr int kToggledColumns = 46;

void Justify() {
  std::vector<std::string> rows;
  for (int row = kFirstDescriptionRow; row <= kLastEntryRow; ++row) {
    rows.push_back(EntryRow(row));
  }
  const std::optional<std::vector<std::string>> lines = JustifiedLines(rows);
  if (!lines) {
    ErrorTone();
    // The length is given because the string starts with a zero byte, which would end a plain
    // literal. Nothing has been cleared at this point; the stuffed key comes back through
    // EditDescription.
    StuffKeys(std::string("\0\x42", 2));  // F8: the entry is restored
    return;
  }
  // The old text goes first, as the new lines may be fewer or shorter.
  ClearBox(kFirstDescriptionRow, kContinuationColumn, kLastEntryRow, kScreenColumns, 0xFF);
  for (std::size_t i = 0; i < lines->size(); ++i) {
    // The two characters "| " from column 32 put the text itself at column 34.
    PrintKeepingAttributes("| " + (*lines)[i], kFirstDescriptionRow + static_cast<int>(i),
                           kContinuationColumn);
  }
}

// The text from row 7, column 34 to the end of row 22 taken as one string, in proper case.
void ProperCaseDescription() {
  std::string text = EntryRow(kFileLineRow).substr(kDescriptionStartColumn - 1);
  for (int row = kFirstDescriptionRow; row <= kLastEntryRow; ++row) {
    text += EntryRow(row);
  }
  text = ProperCase(text);
  // On a screen of 80 columns this is 80 - 34 + 1 = 47 characters.
  const std::size_t first_part = kScreenColumns - kDescriptionStartColumn + 1;
  PrintKeepingAttributes(text.substr(0, first_part), kFileLineRow, kDescriptionStartColumn);
  for (int row = kFirstDescriptionRow; row <= kLastEntryRow; ++row) {
    // The first description row starts at offset 47, the next at 127. This holds only while
    // ProperCase keeps the length of the text and each row is read at full width; substr throws
    // when the offset lies past the end.
    SetEntryRow(row, text.substr(first_part + static_cast<std::size_t>(row - kFirstDescriptionRow) *
                                                  kScreenColumns,
                                 kScreenColumns));
  }
}

void ToggleCase(const EntryEditor& editor) {
  // 46 columns from column 34 end at column 79.
  const std::string part =
      EntryRow(editor.row).substr(kDescriptionStartColumn - 1, kToggledColumns);
  PrintKeepingAttributes(ToggledCase(part), editor.row, kDescriptionStartColumn);
}

}  // namespace

KeyResult EditDescription(EntryEditor& editor, int key) {
  switch (key) {
    case key::kF8:
      RestoreEntry(editor);
      break;
    case key::kF10:
      Justify();
      break;
    case key::kAltC:
      ProperCaseDescription();
      break;
    case key::kCtrlC:
      ToggleCase(editor);
      break;
    default:
      break;
  }
  return {};
}

}  // namespace brmk::bkfiler
