/*
 * Carries an entry between video memory and strings in both directions. The screen itself is the
 * buffer, so a read gives whatever was last written or typed on those rows. Writing changes
 * characters alone and relies on the attributes having been painted beforehand.
 */
#include "bkfiler/screen/entry_rows.h"

#include "common/text.h"
#include "console/console.h"
#include "console/ui/screen_cells.h"

namespace brmk::bkfiler {

std::string EntryRow(int row) {
  return RowText(row);
}

void SetEntryRow(int row, std::string_view text) {
  PrintKeepingAttributes(FittedText(text, kScreenColumns), row, 1);
}

void ClearEntryRows() {
  ClearBox(kFileLineRow, 1, kLastEntryRow, kScreenColumns, 0xFF);
}

std::vector<std::string> TrimmedEntryRows() {
  std::vector<std::string> rows;
  rows.reserve(kEntryRowCount);
  for (int row = kFileLineRow; row <= kLastEntryRow; ++row) {
    // Blank rows stay in as empty strings, so the result has 16 elements and index 0 is row 7.
    rows.push_back(TrimRight(EntryRow(row)));
  }
  return rows;
}

void WriteEntryLines(const std::vector<std::string>& lines) {
  // Rows below the last line are not touched; a shorter entry leaves old text there unless
  // ClearEntryRows ran first.
  for (std::size_t i = 0; i < lines.size() && i < kEntryRowCount; ++i) {
    SetEntryRow(kFileLineRow + static_cast<int>(i),
                std::string_view(lines[i]).substr(0, kLastTextColumn));
  }
}

std::vector<std::string> EntryLinesOnScreen() {
  std::vector<std::string> lines;
  for (int row = kFileLineRow; row <= kLastEntryRow; ++row) {
    std::string line = RowText(row, 1, kLastTextColumn);
    // A blank row ends the entry: text on rows 7, 8 and 10 gives two lines. Trimming serves this
    // test alone; the line kept has its full 79 columns.
    if (TrimRight(line).empty()) {
      break;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace brmk::bkfiler
