#include "brmksm/edit_users/edit_users.h"

#include <cstdio>

#include "brmksm/bbs/all_nodes_down.h"
#include "brmksm/conferences/conference_screen.h"
#include "brmksm/edit_users/edit_users_state.h"
#include "brmksm/edit_users/find_by_name.h"
#include "brmksm/edit_users/name_prompt.h"
#include "brmksm/edit_users/search_users.h"
#include "brmksm/edit_users/user_form_fields.h"
#include "brmksm/fields/field_editing.h"
#include "brmksm/fields/form.h"
#include "brmksm/finance/finance_screen.h"
#include "brmksm/menu/operations.h"
#include "brmksm/print/print_user_records.h"
#include "brmksm/program/program_state.h"
#include "brmksm/records/user_records.h"
#include "brmksm_images.h"
#include "common/clock.h"
#include "common/day_numbers.h"
#include "console/console.h"

namespace brmk::brmksm {
namespace {

constexpr int kRecordsPerBigMove = 20;

// The first page: drawn anew (and saved) when the form starts and after the conference and
// finance screens, otherwise put back from the saved screen, then the user's fields.
void DrawFirstPage(bool anew) {
  UserFormState& form = UserForm();
  if (anew || form.saved_screen.empty()) {
    SetColor(7, 0);
    Cls();
    ShowImage(images::Brmksm(Program().monochrome ? kFirstPageMonoImage : kFirstPageColourImage),
              0);
    form.saved_screen = SaveRect(1, 1, kScreenRows, kScreenColumns);
  } else {
    RestoreRect(1, 1, kScreenRows, kScreenColumns, form.saved_screen);
  }
  ShowFirstPageFields();
}

void DrawSecondPage() {
  const ProgramState& state = Program();
  ClearBox(6, 5, 15, 76, state.attributes.editor_second);
  ShowImage(images::Brmksm(state.monochrome ? kSecondPageMonoImage : kSecondPageColourImage),
            RowOffset(6));
  ShowSecondPageFields();
}

std::string Blanks(int width) {
  return std::string(static_cast<std::size_t>(width), ' ');
}

// Today as mm/dd/yy.
std::string Today() {
  const LocalDateTime now = CurrentDateTime();
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.month, now.day, now.year % 100);
  return text;
}

// A new user at the end of USERS, from a blank record with today as the date last called.
bool AddUser() {
  if (!AllNodesDown()) {
    return false;
  }
  ProgramState& state = Program();
  UserForm().second_page = false;
  UserForm().new_user = true;
  CurrentUser& user = state.user;
  const auto map_bytes = static_cast<std::size_t>(ConferenceMapBytes(state.user_files.conferences));
  user.registration.assign(map_bytes, 0);
  user.co_sysop.assign(map_bytes, 0);
  ClearUserFields(user);
  user.users_raw = {};
  user.qx_raw = {};
  user.fields.files_downloaded_today = 0;
  user.qx.cost_per_hour = 0;
  user.new_sig_record = true;
  state.user_files.record_count += 1;
  state.current_record = state.user_files.record_count;
  user.ext_record = state.current_record;
  UserFields& fields = user.fields;
  fields.name = Blanks(25);
  fields.city_state = Blanks(24);
  fields.password = Blanks(12);
  fields.data_phone = Blanks(13);
  fields.voice_phone = Blanks(13);
  fields.alias = Blanks(25);
  fields.security_level = 0;
  fields.minutes_today = 0;
  fields.deleted = "N";
  fields.last_called = Today();
  fields.last_called_yymmdd = TextToYymmdd(fields.last_called);
  return true;
}

// Deleted "Y" and security level 0 in memory; the record buffer, with "Y", is written at once.
int DeleteUser() {
  ProgramState& state = Program();
  CurrentUser& user = state.user;
  user.fields.deleted = "Y";
  user.users_raw.deleted = 'Y';
  user.fields.security_level = 0;
  return TransferUsersRecord(state.user_files, state.current_record, user.users_raw,
                             Transfer::kWrite);
}

// Alt+L: the next name match after a name lookup, else the next match of the search.
Flow RepeatSearch() {
  UserSearchState& search = UserSearch();
  if (search.found_by_name) {
    search.shown_record = Program().current_record;
    if (!FindByName(search.last_name)) {
      SearchNotFound();
    }
    return kBackToMenu;
  }
  return SearchUsers(/*repeat=*/true);
}

// A screen the form hands the user over to (conference registrations, financial data): it is
// drawn anew unless it is re-entered after a move, and returns the move it was left with, or
// kNone.
using UserSubScreen = ScreenCommand (*)(bool reentered);

// Runs a sub-screen for the current user, and again for every user it moves to. Whenever it
// returns, the user is written when it was changed there, so that what the screen changed
// reaches the files before another user is read or the form shows this one again.
int RunSubScreen(UserSubScreen screen) {
  ProgramState& state = Program();
  FieldEditorState& editor = FieldEditor();
  bool reentered = false;
  for (;;) {
    const ScreenCommand move = screen(reentered);
    if (editor.modified) {
      if (const int error = WriteUserRecord(state.user_files, state.user, state.current_record);
          error != 0) {
        return error;
      }
      editor.modified = false;
    }
    if (move == ScreenCommand::kNone) {
      return 0;
    }
    state.current_record = MovedRecord(move, state.current_record, state.user_files.record_count);
    if (const int error = ReadUserRecord(state.user_files, state.user, state.current_record);
        error != 0) {
      return error;
    }
    reentered = true;
  }
}

constexpr Flow kEndProgram{Next::kEnd, 1};

// How the form goes on after a command.
enum class Then {
  kStart,         // read the current record and show it on a first page drawn anew
  kReadUser,      // read the current record and show it
  kShowUser,      // show the user in memory again
  kShowUserAnew,  // show it on a first page drawn anew
  kSameField,     // go on editing in the field the command was given in
  kLeave,         // leave the form
};

struct Outcome {
  Then then = Then::kShowUser;
  FormResult left;  // with kLeave
};

Outcome EndProgram() {
  return {Then::kLeave, {FormEnd::kMainMenu, kEndProgram}};
}

Outcome TogglePage(ScreenCommand /*command*/) {
  UserForm().second_page = !UserForm().second_page;
  return {Then::kShowUser};
}

Outcome Move(ScreenCommand command) {
  ProgramState& state = Program();
  state.current_record = MovedRecord(command, state.current_record, state.user_files.record_count);
  return {Then::kReadUser};
}

Outcome Add(ScreenCommand /*command*/) {
  return {AddUser() ? Then::kShowUser : Then::kSameField};
}

Outcome Delete(ScreenCommand /*command*/) {
  return DeleteUser() == 0 ? Outcome{Then::kShowUser} : EndProgram();
}

Outcome Search(ScreenCommand command) {
  const bool repeat = command == ScreenCommand::kRepeatSearch;
  const Flow searched = repeat ? RepeatSearch() : SearchUsers(/*repeat=*/false);
  if (searched.next != Next::kMainMenu) {
    return {Then::kLeave, {FormEnd::kMainMenu, searched}};
  }
  if (!repeat) {
    UserSearch().found_by_name = false;
  }
  return {Then::kReadUser};
}

Outcome SubScreen(ScreenCommand command) {
  const UserSubScreen screen =
      command == ScreenCommand::kConferences ? ConferenceScreen : FinanceScreen;
  return RunSubScreen(screen) == 0 ? Outcome{Then::kShowUserAnew} : EndProgram();
}

// Esc: back to the name prompt, or, when users were added, through the index rebuild to the
// main menu.
Outcome Leave(ScreenCommand /*command*/) {
  UserForm().second_page = false;
  if (Program().added_users.empty()) {
    return {Then::kLeave, {FormEnd::kNamePrompt, kBackToMenu}};
  }
  return {Then::kLeave, {FormEnd::kMainMenu, CreateUserIndexFiles()}};
}

struct FormCommand {
  ScreenCommand command;
  Outcome (*run)(ScreenCommand command);
};

// The commands of the form; the commands of other screens (F10) leave editing in the same
// field.
constexpr FormCommand kFormCommands[] = {
    {ScreenCommand::kTogglePage, TogglePage}, {ScreenCommand::kNextRecord, Move},
    {ScreenCommand::kPreviousRecord, Move},   {ScreenCommand::kForward20, Move},
    {ScreenCommand::kBack20, Move},           {ScreenCommand::kFirstRecord, Move},
    {ScreenCommand::kLastRecord, Move},       {ScreenCommand::kAddUser, Add},
    {ScreenCommand::kDeleteUser, Delete},     {ScreenCommand::kSearch, Search},
    {ScreenCommand::kRepeatSearch, Search},   {ScreenCommand::kConferences, SubScreen},
    {ScreenCommand::kFinance, SubScreen},     {ScreenCommand::kLeave, Leave},
};

Outcome RunCommand(ScreenCommand command) {
  for (const FormCommand& entry : kFormCommands) {
    if (entry.command == command) {
      return entry.run(command);
    }
  }
  return {Then::kSameField};
}

FormResult RunForm() {
  ProgramState& state = Program();
  UserFormState& form = UserForm();
  FieldEditorState& editor = FieldEditor();
  Then then = Then::kStart;
  int field = 0;
  for (;;) {
    if (then != Then::kSameField) {
      if (then == Then::kStart || then == Then::kReadUser) {
        if (ReadUserRecord(state.user_files, state.user, state.current_record) != 0) {
          return {FormEnd::kMainMenu, kEndProgram};
        }
        // A user fresh from the file is unchanged, whatever was typed before (at the name
        // prompt, into a search question).
        editor.modified = false;
      }
      DrawFirstPage(then == Then::kStart || then == Then::kShowUserAnew);
      if (form.second_page) {
        DrawSecondPage();
      }
      field = 0;
    }
    // The form's fields show a user: Alt+P prints it.
    FieldContext context = FormFieldContext();
    context.print_user = PrintShownUser;
    const WalkEnd walked = WalkForm(PageFields(form.second_page), field, context);
    field = walked.field;

    if (form.new_user) {
      form.new_user = false;
      const std::string& name = state.user.fields.name;
      if (name.empty() || name[0] == ' ') {
        // Dropped: nothing is written, and the record count comes down again.
        state.user_files.record_count -= 1;
        editor.modified = false;
        return {FormEnd::kNamePrompt, kBackToMenu};
      }
      state.added_users += name[0];
    }
    if (editor.modified) {
      if (WriteUserRecord(state.user_files, state.user, state.current_record) != 0) {
        return {FormEnd::kMainMenu, kEndProgram};
      }
      editor.modified = false;
    }

    const Outcome outcome = RunCommand(walked.result.command);
    if (outcome.then == Then::kLeave) {
      return outcome.left;
    }
    then = outcome.then;
  }
}

}  // namespace

std::int32_t MovedRecord(ScreenCommand command, std::int32_t current, std::int32_t count) {
  switch (command) {
    case ScreenCommand::kNextRecord:
    case ScreenCommand::kForward20: {
      const std::int32_t moved =
          current + (command == ScreenCommand::kNextRecord ? 1 : kRecordsPerBigMove);
      return moved > count ? 1 : moved;
    }
    case ScreenCommand::kPreviousRecord:
    case ScreenCommand::kBack20: {
      const std::int32_t moved =
          current - (command == ScreenCommand::kPreviousRecord ? 1 : kRecordsPerBigMove);
      return moved < 1 ? count : moved;
    }
    case ScreenCommand::kFirstRecord:
      return 1;
    case ScreenCommand::kLastRecord:
      return count;
    default:
      return current;
  }
}

FormResult RunUserForm() {
  UserFormState& form = UserForm();
  form.second_page = false;
  form.new_user = false;
  const FormResult result = RunForm();
  // The page is the form's own: whatever ended the form, the next one starts on the first.
  form.second_page = false;
  return result;
}

Flow EditUsers() {
  for (;;) {
    if (NamePrompt() == PromptOutcome::kMainMenu) {
      return kBackToMenu;
    }
    const FormResult result = RunUserForm();
    if (result.end == FormEnd::kMainMenu) {
      return result.flow;
    }
  }
}

}  // namespace brmk::brmksm
