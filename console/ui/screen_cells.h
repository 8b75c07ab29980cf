#pragma once
// Reading the screen back: the characters and attributes that video memory holds, for screens
// whose rows are their own edit buffer; and writing text into cells without changing their
// attributes. Cells off the screen are neither read nor written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace brmk {

// The character (code page 437) and the attribute of the cell at (row, column); 0 off the
// screen.
std::uint8_t CharacterAt(int row, int column);
std::uint8_t AttributeAt(int row, int column);

// The characters, and the attributes, of the cells of `row` from `first_column` to
// `last_column` (both included, cut to the row).
std::string RowText(int row, int first_column = 1, int last_column = kScreenColumns);
std::vector<std::uint8_t> RowAttributes(int row, int first_column = 1,
                                        int last_column = kScreenColumns);

// Writes `text` from (row, column) on, each character in the attribute its cell already has;
// the text is cut at the end of the row.
void PrintKeepingAttributes(std::string_view text, int row, int column);

}  // namespace brmk
