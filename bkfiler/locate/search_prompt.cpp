/*
 * Shows a framed screen with some explanatory lines and one input field, then turns the outcome of
 * the field into either the typed text or nothing.
 */
#include "bkfiler/locate/search_prompt.h"

#include "bkfiler/screen/list_frame.h"
#include "console/console.h"
#include "mkbktext/line_editor.h"

namespace brmk::bkfiler {

namespace {

constexpr int kIntroAttribute = 0x0A;
constexpr int kPromptAttribute = 0x0E;
constexpr int kFieldAttribute = 0x70;

}  // namespace

std::optional<std::string> AskSearchText(const SearchIntro& intro, const SearchPrompt& prompt) {
  DrawScreenFrame();
  for (std::size_t i = 0; i < intro.lines.size(); ++i) {
    PrintAt(intro.lines[i], intro.first_row + static_cast<int>(i), intro.column, kIntroAttribute);
  }
  PrintAt(prompt.text, prompt.row, prompt.column, kPromptAttribute);
  // The field starts as blanks of its full width, since the editor works in place; how much of it
  // is in use is kept apart in active_length.
  std::string text(static_cast<std::size_t>(prompt.field_columns), ' ');
  int active_length = 0;
  LineEditorOptions options;
  options.upper_case = true;
  const int exit_key = EditLine(text, active_length, options, kFieldAttribute, kFieldAttribute,
                                prompt.row, prompt.column + static_cast<int>(prompt.text.size()));
  Locate(std::nullopt, std::nullopt, false);
  // Esc wins even when text was typed, and the caller gets the same result for a cancelled field
  // as for an empty one.
  if (exit_key == key::kEsc || active_length == 0) {
    return std::nullopt;
  }
  // With "ABC" typed into a field of 10 columns, active_length is 3 and the seven blanks behind it
  // are cut off.
  return text.substr(0, static_cast<std::size_t>(active_length));
}

}  // namespace brmk::bkfiler
