#include "brmksm/edit_users/edit_users.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "brmksm/bbs/all_nodes_down.h"
#include "brmksm/bbs/user_files.h"
#include "brmksm/edit_users/edit_users_state.h"
#include "brmksm/edit_users/find_by_name.h"
#include "brmksm/edit_users/name_prompt.h"
#include "brmksm/edit_users/search_users.h"
#include "brmksm/edit_users/user_form_fields.h"
#include "brmksm/fields/field_editing.h"
#include "brmksm/fields/form.h"
#include "brmksm/menu/operations.h"
#include "brmksm/print/print_user_records.h"
#include "brmksm/program/fatal_message.h"
#include "brmksm/program/program_state.h"
#include "brmksm/records/user_records.h"
#include "brmksm_images.h"
#include "common/clock.h"
#include "common/day_numbers.h"
#include "console/console.h"
#include "console/ui/timed_notice.h"

namespace brmk::brmksm {
namespace {

constexpr int kRecordsPerBigMove = 20;
constexpr int kNoticeRow = 22;
constexpr int kNoticeColumn = 5;
constexpr int kNoticeWidth = 72;
constexpr int kNoticeWaitTicks = 36;

constexpr std::string_view kNotReadWhole =
    "This user could not be read whole: changes to it are not saved.";
constexpr std::string_view kNoRegistrations =
    "Registrations cannot be changed: the SIG files could not be used.";

// A line on row 22 of the form with the error tone: one that stays until the page is drawn
// again, or one that goes after 36 ticks (the keys typed at it thrown away).
void ShowFormNotice(std::string_view text, bool stays) {
  const int attribute = Program().attributes.field;
  if (!stays) {
    ShowTimedNotice({.saved = ScreenRect{kNoticeRow, kNoticeColumn, kNoticeRow,
                                         kNoticeColumn + kNoticeWidth - 1},
                     .text = text,
                     .row = kNoticeRow,
                     .column = kNoticeColumn,
                     .attribute = attribute,
                     .ticks = kNoticeWaitTicks});
    return;
  }
  PrintAt(text, kNoticeRow, kNoticeColumn, attribute);
  ErrorTone();
}

// Why a write wrote nothing.
std::string_view NotSavedText(UserWrite outcome) {
  switch (outcome) {
    case UserWrite::kUsersChanged:
      return "USERS was replaced or cut by another program: the change was not saved.";
    case UserWrite::kQxUsersChanged:
      return "QXUSERS.INF was replaced by another program: the change was not saved.";
    case UserWrite::kSigUsersChanged:
      return "The SIG user file was replaced by another program: change not saved.";
    default:
      return "This user could not be read whole: the change was not saved.";
  }
}

// The form shows and writes only records of USERS: one outside 1 to the record count (left by
// whatever called the form) becomes record 1.
void KeepCurrentRecordInFile() {
  ProgramState& state = Program();
  if (state.current_record < 1 || state.current_record > state.user_files.record_count) {
    state.current_record = 1;
  }
}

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
  // Its record is taken from the length of USERS when it is first written: shown until then as
  // the record after the last one counted.
  user.new_user = true;
  user.read_record = 0;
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
  // Security level and minutes 0 and deleted "N" come from the clear.
  fields.last_called = Today();
  fields.last_called_yymmdd = TextToYymmdd(fields.last_called);
  return true;
}

// Alt+L: the next name match after a name lookup, else the next match of the search.
Flow RepeatSearch() {
  UserSearchState& search = UserSearch();
  if (search.found_by_name) {
    search.shown_record = Program().current_record;
    const NameLookup lookup = FindByName(search.last_name);
    if (lookup.stale_entries) {
      ShowFormNotice(kIndexOutOfDate, false);
    }
    if (!lookup.found) {
      SearchNotFound();
    }
    return kBackToMenu;
  }
  return SearchUsers(/*repeat=*/true);
}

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
  return {Then::kLeave, {FormEnd::kMainMenu, kEndAfterFailure}};
}

// After a write that wrote nothing: says why; when another program changed a user file, opens
// the user files again and has the user read anew from them (nothing of the one in memory is
// written). Empty when the write was done, or refused for a user not read whole.
std::optional<Outcome> AfterWrite(UserWrite outcome) {
  if (outcome == UserWrite::kWritten) {
    return std::nullopt;
  }
  if (outcome == UserWrite::kFailed) {
    return EndProgram();
  }
  ShowFormNotice(NotSavedText(outcome), false);
  if (outcome == UserWrite::kNotRead) {
    return std::nullopt;
  }
  Program().user.read_record = 0;
  if (const Flow opened = OpenUserFiles(); opened.next != Next::kMainMenu) {
    return Outcome{Then::kLeave, {FormEnd::kMainMenu, opened}};
  }
  return Outcome{Then::kReadUser};
}

// Runs a sub-screen for the current user, and again for every user it moves to. Whenever it
// returns, the user is written when it was changed there, so that what the screen changed
// reaches the files before another user is read or the form shows this one again.
Outcome RunSubScreen(const UserSubScreen& screen) {
  ProgramState& state = Program();
  FieldEditorState& editor = FieldEditor();
  bool reentered = false;
  for (;;) {
    const ScreenCommand move = screen(reentered);
    if (editor.modified) {
      editor.modified = false;
      const UserWrite written = WriteUserRecord(state.user_files, state.user, state.current_record);
      if (const std::optional<Outcome> after = AfterWrite(written)) {
        return *after;
      }
    }
    if (move == ScreenCommand::kNone) {
      return {Then::kShowUserAnew};
    }
    state.current_record = MovedRecord(move, state.current_record, state.user_files.record_count);
    if (ReadUserRecord(state.user_files, state.user, state.current_record) == UserRead::kFailed) {
      return EndProgram();
    }
    reentered = true;
  }
}

// The commands that carry no data of the user shown, and so still make sense once a user file
// changed underneath the form.
bool KeepsAfterFileChange(ScreenCommand command) {
  return IsMove(command) || command == ScreenCommand::kLeave || command == ScreenCommand::kSearch ||
         command == ScreenCommand::kRepeatSearch;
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
  ProgramState& state = Program();
  const UserWrite deleted = MarkUserDeleted(state.user_files, state.user, state.current_record);
  return AfterWrite(deleted).value_or(Outcome{Then::kShowUser});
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
  if (command == ScreenCommand::kConferences && Program().user_files.sig_users == kNoHandle) {
    ShowFormNotice(kNoRegistrations, false);
    return {Then::kSameField};
  }
  return RunSubScreen(command == ScreenCommand::kConferences ? SubScreens().conferences
                                                             : SubScreens().finance);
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
        KeepCurrentRecordInFile();
        if (ReadUserRecord(state.user_files, state.user, state.current_record) ==
            UserRead::kFailed) {
          return {FormEnd::kMainMenu, kEndAfterFailure};
        }
        // A user fresh from the file is unchanged, whatever was typed before (at the name
        // prompt, into a search question).
        editor.modified = false;
      }
      DrawFirstPage(then == Then::kStart || then == Then::kShowUserAnew);
      if (form.second_page) {
        DrawSecondPage();
      }
      if (!state.user.new_user && state.user.read_record == 0) {
        ShowFormNotice(kNotReadWhole, true);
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
      editor.modified = false;
      const UserWrite written = WriteUserRecord(state.user_files, state.user, state.current_record);
      if (const std::optional<Outcome> after = AfterWrite(written)) {
        if (after->then == Then::kLeave) {
          return after->left;
        }
        if (!KeepsAfterFileChange(walked.result.command)) {
          then = after->then;
          continue;
        }
      }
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

UserSubScreens& SubScreens() {
  static UserSubScreens screens;
  return screens;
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
