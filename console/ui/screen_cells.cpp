/*
 * Reads characters and attributes straight from video memory, two bytes to a cell, and writes text
 * cell by cell so that each keeps its attribute. Positions are 1-based and are checked or cut
 * before an offset is computed, because CellOffset itself checks nothing.
 */
#include "console/ui/screen_cells.h"

#include <algorithm>

namespace brmk {
namespace {

bool OnScreen(int row, int column) {
  return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}

// Offset of the cell's character byte; its attribute is the byte after it. Row 2, column 3 gives 1
// * 80 * 2 + 2 * 2 = 164.
std::size_t CellOffset(int row, int column) {
  return static_cast<std::size_t>(row - 1) * kScreenColumns * 2 +
         static_cast<std::size_t>(column - 1) * 2;
}

// A run of columns of a row cut to the screen; empty (first > last) on a row off the screen.
struct ColumnRun {
  int first, last;
};
ColumnRun CutToRow(int row, int first_column, int last_column) {
  if (row < 1 || row > kScreenRows) {
    return {1, 0};
  }
  // A range wholly beside the screen comes out empty too: 90 to 95 becomes 90 to 80.
  return {std::max(first_column, 1), std::min(last_column, kScreenColumns)};
}

}  // namespace

std::uint8_t CharacterAt(int row, int column) {
  return OnScreen(row, column) ? Video()[CellOffset(row, column)] : 0;
}

std::uint8_t AttributeAt(int row, int column) {
  return OnScreen(row, column) ? Video()[CellOffset(row, column) + 1] : 0;
}

std::string RowText(int row, int first_column, int last_column) {
  std::string text;
  const ColumnRun run = CutToRow(row, first_column, last_column);
  for (int column = run.first; column <= run.last; ++column) {
    text += static_cast<char>(CharacterAt(row, column));
  }
  return text;
}

std::vector<std::uint8_t> RowAttributes(int row, int first_column, int last_column) {
  std::vector<std::uint8_t> attributes;
  const ColumnRun run = CutToRow(row, first_column, last_column);
  for (int column = run.first; column <= run.last; ++column) {
    attributes.push_back(AttributeAt(row, column));
  }
  return attributes;
}

void PrintKeepingAttributes(std::string_view text, int row, int column) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cell_column = column + static_cast<int>(i);
    // Skips instead of stopping, since text that starts left of the screen can still reach it:
    // from column -1, the third character lands in column 1.
    if (!OnScreen(row, cell_column)) {
      continue;
    }
    PrintAt(text.substr(i, 1), row, cell_column, AttributeAt(row, cell_column));
  }
}

}  // namespace brmk
