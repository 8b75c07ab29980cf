/*
 * Draws a yes/no prompt, reads one key and turns it into an answer; AnswersYes holds the rules and
 * touches no screen, so callers with their own prompt can use it.
 */
#include "console/ui/yes_no.h"

#include "console/console.h"
#include "console/keys.h"

namespace brmk {

bool AnswersYes(const YesNoQuestion& question, int key) {
  switch (key) {
    case 'Y':
    case 'y':
      return true;
    case 'N':
    case 'n':
    case key::kEsc:
      return false;
    case key::kEnter:
      return question.default_yes;
    default:
      // With a default of Yes, 'x' gives Yes normally and No when strict.
      return !question.strict && question.default_yes;
  }
}

YesNoReply AskYesNo(const YesNoPrompt& prompt) {
  PrintAt(prompt.text, prompt.row, prompt.column, prompt.attribute);
  PrintAt(prompt.question.default_yes ? "Y" : "N", prompt.row, prompt.answer_column,
          prompt.answer_attribute);
  Locate(prompt.row, prompt.answer_column, true, prompt.cursor_first_scan_line,
         prompt.cursor_last_scan_line);
  const int key = WaitKey();
  return {AnswersYes(prompt.question, key), key};
}

}  // namespace brmk
