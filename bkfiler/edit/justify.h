#pragma once
// Justify (F10): the description lines of rows 8 to 22 ("| " at column 32, the text from column
// 34) taken as one text and broken anew into lines of at most 46 characters, every line but the
// last (and a last one longer than 34 characters) padded to 46 with blanks between its words.

#include <optional>
#include <string>
#include <vector>

namespace brmk::bkfiler {

inline constexpr int kJustifiedWidth = 46;

// The justified lines (without "| ") for the 80-character rows 8 to 22 given, at most one per
// row; nothing when a row, trimmed on both sides, is longer than 48 characters (the rows were
// not written as continuation lines, and the entry is to be restored instead).
std::optional<std::vector<std::string>> JustifiedLines(const std::vector<std::string>& rows);

// `line` padded to kJustifiedWidth characters: the missing blanks go one at a time into the
// gaps between its words, starting with the gap after the second word, on to the last gap,
// then from the gap after the first word, round again. A line of one word is left as it is.
std::string PaddedLine(const std::string& line);

}  // namespace brmk::bkfiler
