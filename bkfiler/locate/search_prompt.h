#pragma once
// The screen on which a search is asked for: the screen frame, a few lines that tell what the
// search does, and a field of the single-line editor (letters upper-cased as they are typed)
// after its prompt.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brmk::bkfiler {

struct SearchPrompt {
  std::string_view text;  // in yellow at (row, column)
  int row = 0, column = 0;
  int field_columns = 0;  // the field follows the prompt
};

// Lines in light green, one a row from (first_row, column).
struct SearchIntro {
  std::vector<std::string_view> lines;
  int first_row = 0, column = 0;
};

// Shows the framed screen and reads the search text; nothing when it is empty or Esc ended the
// field.
std::optional<std::string> AskSearchText(const SearchIntro& intro, const SearchPrompt& prompt);

}  // namespace brmk::bkfiler
