#pragma once
// The input of a search: a field of the single-line editor (letters upper-cased as they are
// typed) after its prompt.

#include <optional>
#include <string>
#include <string_view>

namespace brmk::bkfiler {

struct SearchPrompt {
  std::string_view text;  // in yellow at (row, column)
  int row = 0, column = 0;
  int field_columns = 0;  // the field follows the prompt
};

// Reads the search text; nothing when it is empty or Esc ended the field.
std::optional<std::string> AskSearchText(const SearchPrompt& prompt);

}  // namespace brmk::bkfiler
