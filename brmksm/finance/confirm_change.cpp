/*
 * Asks a yes-or-no question in a box over the screen and returns the answer. The area is saved,
 * cleared and drawn before any key is read, and the colours and cursor shape follow the monochrome
 * setting.
 */
#include "brmksm/finance/confirm_change.h"

#include <string>

#include "brmksm/program/program_state.h"
#include "console/console.h"
#include "console/ui/saved_area.h"
#include "console/ui/timed_notice.h"
#include "console/ui/yes_no.h"

namespace brmk::brmksm {
namespace {

constexpr ScreenRect kQuestionArea{22, 10, 23, 70};
constexpr int kQuestionRow = 22;
constexpr int kQuestionColumn = 30;
constexpr int kAnswerColumn = 53;
constexpr int kWaitTicks = 3;
constexpr char kUpperHalf = static_cast<char>(223);
constexpr char kLowerHalf = static_cast<char>(220);

}  // namespace

bool ConfirmChange() {
  const ProgramState& state = Program();
  // Has to precede ClearBox, since it keeps the cells that come back when the function returns.
  SavedScreenArea saved(kQuestionArea);
  ClearBox(kQuestionArea.row1, kQuestionArea.column1, kQuestionArea.row2, kQuestionArea.column2,
           state.attributes.field);
  if (!state.monochrome) {
    // The shadow of the 21-character question, which fills columns 30 to 50: columns 31 to 51 on
    // the row below, and column 51 beside it.
    PrintAt(std::string(21, kUpperHalf), kQuestionRow + 1, kQuestionColumn + 1, 0x70);
    PrintAt(std::string(1, kLowerHalf), kQuestionRow, kQuestionColumn + 21, 0x70);
  }
  YesNoPrompt prompt;
  prompt.question = {.default_yes = false, .strict = true};
  prompt.text = " Are you Sure (N,y)? ";
  prompt.row = kQuestionRow;
  prompt.column = kQuestionColumn;
  prompt.attribute = state.monochrome ? 0x70 : 0x4E;
  prompt.answer_column = kAnswerColumn;
  prompt.answer_attribute = state.attributes.editor_first;
  prompt.cursor_first_scan_line = state.monochrome ? 12 : 6;
  prompt.cursor_last_scan_line = state.monochrome ? 13 : 7;
  // Printed before the pause, so the question is already visible while keys are thrown away.
  PrintAt(prompt.text, prompt.row, prompt.column, prompt.attribute);
  DiscardKeysFor(kWaitTicks);
  return AskYesNo(prompt).yes;
}

}  // namespace brmk::brmksm
