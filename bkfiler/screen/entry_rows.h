#pragma once
// The rows of the DIR file editor that hold the entry on the screen: the file line on row 7 and
// the description on rows 8 to 22. The screen is the edit buffer: the rows are read back from
// video memory and written into it without changing the attributes their cells carry.

#include <string>
#include <string_view>
#include <vector>

namespace brmk::bkfiler {

inline constexpr int kFileLineRow = 7;
inline constexpr int kFirstDescriptionRow = 8;
inline constexpr int kLastEntryRow = 22;
inline constexpr int kEntryRowCount = kLastEntryRow - kFileLineRow + 1;
// An entry line is the 79 columns of its row; column 80 is never part of it.
inline constexpr int kLastTextColumn = 79;
inline constexpr int kDescriptionStartColumn = 34;

// The 80 characters of `row`.
std::string EntryRow(int row);
// Writes `text` over the 80 columns of `row` (cut or padded with blanks), keeping the
// attributes.
void SetEntryRow(int row, std::string_view text);
// Blanks the characters of rows 7 to 22.
void ClearEntryRows();
// Rows 7 to 22, each without its trailing blanks.
std::vector<std::string> TrimmedEntryRows();
// Writes `lines` from row 7 down (at most 16), each cut to 79 columns.
void WriteEntryLines(const std::vector<std::string>& lines);
// The lines of the entry on the screen: rows 7 onward up to the first blank row, each as its
// 79 columns.
std::vector<std::string> EntryLinesOnScreen();

}  // namespace brmk::bkfiler
