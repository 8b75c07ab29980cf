/*
 * Asks for a name and turns the answer into a current record or a return to the main menu. Each
 * pass redraws the window and resets the name search state before reading the field. The answer
 * goes to the listing or to the index lookup, and both leave their result in the shared program
 * state. A failed lookup still leads to the form, after SearchNotFound has shown its message and
 * made sure the record is not 0.
 */
#include "brmksm/edit_users/name_prompt.h"

#include <string>
#include <string_view>

#include "brmksm/edit_users/edit_users_state.h"
#include "brmksm/edit_users/find_by_name.h"
#include "brmksm/edit_users/list_users.h"
#include "brmksm/edit_users/search_users.h"
#include "brmksm/edit_users/user_form_fields.h"
#include "brmksm/fields/text_field_editor.h"
#include "brmksm/program/program_state.h"
#include "common/text.h"
#include "console/console.h"
#include "console/ui/timed_notice.h"

namespace brmk::brmksm {
namespace {

constexpr std::string_view kTitle = " EDIT USER INFORMATION ";
constexpr std::string_view kQuestion = "Enter Name. [L]= List users, [Q]= Quit?";
constexpr int kQuestionRow = 10;
constexpr int kQuestionColumn = 8;
constexpr int kNameColumn = 48;
constexpr int kNameWidth = 25;
constexpr int kNoticeRow = 12;
constexpr int kNoticeWaitTicks = 36;

// "[L]" or "[Q]" of the question in 71, its letter in 7E.
void PaintKey(std::string_view key) {
  // The position in the question is added to its first column: "[L]" is at offset 12, so it covers
  // columns 20 to 22 and its letter is in 21.
  const int column = kQuestionColumn + static_cast<int>(kQuestion.find(key));
  PaintBox(kQuestionRow, column, kQuestionRow, column + 2, 0x71);
  PaintBox(kQuestionRow, column + 1, kQuestionRow, column + 1, 0x7E);
}

void DrawWindow() {
  const ProgramState& state = Program();
  const bool mono = state.monochrome;
  SetColor(7, 0);
  Cls();
  PaintBox(7, 1, 16, kScreenColumns, state.attributes.field);
  DrawBox(7, 2, 16, 79, 1, mono ? 0x07 : 0x7F);
  DrawBox(8, 4, 14, 77, 1, mono ? 0x07 : 0x70);
  if (!mono) {
    PrintAt(std::string(27, '\xC4'), 7, 29, 0x08);
    // Painted before the title frame, which overlaps it; in the other order 0x11, blue on blue,
    // would hide the frame.
    PaintBox(4, 27, 6, 53, 0x11);
  }
  DrawBox(4, 28, 6, 52, 1, mono ? 0x07 : 0x1D);
  PrintAt(kTitle, 5, 29, state.attributes.title);
  PrintAt(kQuestion, kQuestionRow, kQuestionColumn, mono ? 0x07 : 0x70);
  if (!mono) {
    PaintKey("[L]");
    PaintKey("[Q]");
  }
}

// Once for a lookup that passed over entries of another state of USERS.
void ShowIndexOutOfDate() {
  ShowTimedNotice({.text = kIndexOutOfDate,
                   .row = kNoticeRow,
                   .column = 6,
                   .attribute = Program().monochrome ? 0x07 : 0x70,
                   .ticks = kNoticeWaitTicks});
}

}  // namespace

PromptOutcome NamePrompt() {
  UserSearchState& search = UserSearch();
  for (;;) {
    DrawWindow();
    search.last_name.clear();
    // Position 0 makes FindByName start at the first entry and makes SearchNotFound choose the
    // message for a search without any earlier match. Without this reset, a second visit to the
    // prompt would resume in the middle of an index file.
    search.index_position = 0;
    search.shown_record = 0;
    search.found_by_name = false;
    FieldEditor().help_context = 1;
    std::string typed;
    Locate(kQuestionRow, kNameColumn);
    EditTextField(typed, kNameColumn, kNameWidth, TextInput::kUpperCase, FormFieldContext());
    const std::string name = ToUpperAscii(TrimRight(typed));
    // Only the single letter is a command: "L" opens the listing, while "LEE" is looked up as a
    // name. The same holds for "Q" below.
    if (name == "L") {
      if (ListUsers() > 0) {
        return PromptOutcome::kShowUser;
      }
      // Leaving the listing without a choice asks again; the listing has cleared the screen, so
      // the window is drawn anew.
      continue;
    }
    if (name.empty() || name == "Q") {
      return PromptOutcome::kMainMenu;
    }
    // Kept before the lookup, so the name is there for Alt+L even when nothing is found.
    search.last_name = name;
    const NameLookup lookup = FindByName(name);
    if (lookup.stale_entries) {
      ShowIndexOutOfDate();
    }
    if (lookup.found) {
      search.found_by_name = true;
    } else {
      // The lookup may have stopped at an empty entry, leaving record 0; this call turns that into
      // record 1 before the form is shown.
      SearchNotFound();
    }
    return PromptOutcome::kShowUser;
  }
}

}  // namespace brmk::brmksm
