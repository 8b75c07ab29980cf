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
#include "brmksm/fields/field_editor.h"
#include "brmksm/menu/operations.h"
#include "brmksm/program/fatal_message.h"
#include "brmksm/program/program_state.h"
#include "brmksm/records/day_numbers.h"
#include "brmksm/records/user_records.h"
#include "brmksm_images.h"
#include "common/clock.h"
#include "console/console.h"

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
// again, or one that goes after 36 ticks.
void ShowFormNotice(std::string_view text, bool stays) {
  const int attribute = Program().attributes.field;
  std::string line(text);
  line.resize(kNoticeWidth, ' ');
  PrintAt(line, kNoticeRow, kNoticeColumn, attribute);
  ErrorTone();
  if (!stays) {
    WaitTicks(kNoticeWaitTicks);
    PrintAt(std::string(kNoticeWidth, ' '), kNoticeRow, kNoticeColumn, attribute);
  }
}

// Why a write wrote nothing.
std::string NotSavedText(UserWrite outcome) {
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

bool FileChanged(UserWrite outcome) {
  return outcome == UserWrite::kUsersChanged || outcome == UserWrite::kQxUsersChanged ||
         outcome == UserWrite::kSigUsersChanged;
}

// After a write that wrote nothing: says why, and when another program changed a user file,
// opens the user files again. Returns the flow that ends the program, or empty; `reread` is set
// when the user is to be read again from the files as they are now.
std::optional<Flow> AfterWrite(UserWrite outcome, bool& reread) {
  if (outcome == UserWrite::kWritten) {
    return std::nullopt;
  }
  if (outcome == UserWrite::kFailed) {
    return kEndAfterFailure;
  }
  ShowFormNotice(NotSavedText(outcome), false);
  if (FileChanged(outcome)) {
    if (const Flow opened = OpenUserFiles(); opened.next != Next::kMainMenu) {
      return opened;
    }
    reread = true;
  }
  return std::nullopt;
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

struct WalkResult {
  FieldResult result;
  int field = 0;  // the field the command was given in
};

// Edits the fields of the page from `field` on, forward and back with wrap, until a command.
WalkResult WalkFields(bool second_page, int field) {
  const int count = FormFieldCount(second_page);
  for (;;) {
    const std::optional<FieldResult> result = EditFormField(second_page, field);
    if (!result) {
      continue;
    }
    switch (result->exit) {
      case FieldExit::kNext:
        field = (field + 1) % count;
        break;
      case FieldExit::kPrevious:
        field = (field + count - 1) % count;
        break;
      case FieldExit::kCommand:
        return {*result, field};
    }
  }
}

bool IsMove(std::string_view command) {
  return command == "N" || command == "P" || command == "CPD" || command == "CPU" ||
         command == "T" || command == "B";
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

// Runs a sub-screen for the current user, and again for every user it moves to. False when
// the program is to end.
bool RunSubScreen(const UserSubScreen& screen) {
  if (!screen) {
    return true;
  }
  ProgramState& state = Program();
  for (std::string move = screen(); !move.empty(); move = screen()) {
    state.current_record = MovedRecord(move, state.current_record, state.user_files.record_count);
    if (ReadUserRecord(state.user_files, state.user, state.current_record) == UserRead::kFailed) {
      return false;
    }
  }
  return true;
}

// The form shows and writes only records of USERS: one outside 1 to the record count (left by
// whatever called the form) becomes record 1.
void KeepCurrentRecordInFile() {
  ProgramState& state = Program();
  if (state.current_record < 1 || state.current_record > state.user_files.record_count) {
    state.current_record = 1;
  }
}

}  // namespace

std::int32_t MovedRecord(std::string_view command, std::int32_t current, std::int32_t count) {
  if (command == "N" || command == "CPD") {
    const std::int32_t moved = current + (command == "N" ? 1 : kRecordsPerBigMove);
    return moved > count ? 1 : moved;
  }
  if (command == "P" || command == "CPU") {
    const std::int32_t moved = current - (command == "P" ? 1 : kRecordsPerBigMove);
    return moved < 1 ? count : moved;
  }
  if (command == "T") {
    return 1;
  }
  if (command == "B") {
    return count;
  }
  return current;
}

UserSubScreens& SubScreens() {
  static UserSubScreens screens;
  return screens;
}

FormResult RunUserForm() {
  ProgramState& state = Program();
  UserFormState& form = UserForm();
  FieldEditorState& editor = FieldEditor();
  form.second_page = false;
  form.new_user = false;
  editor.user_shown = true;
  bool read = true;
  bool anew = true;
  bool redraw = true;
  int field = 0;
  for (;;) {
    if (redraw) {
      if (read) {
        KeepCurrentRecordInFile();
        if (ReadUserRecord(state.user_files, state.user, state.current_record) ==
            UserRead::kFailed) {
          return {FormEnd::kMainMenu, kEndAfterFailure};
        }
        // A user fresh from the file is unchanged, whatever was typed before (at the name
        // prompt, into a search question).
        editor.modified = false;
      }
      DrawFirstPage(anew);
      if (form.second_page) {
        DrawSecondPage();
      }
      if (!state.user.new_user && state.user.read_record == 0) {
        ShowFormNotice(kNotReadWhole, true);
      }
      field = 0;
    }
    editor.second_page = form.second_page;
    const WalkResult walked = WalkFields(form.second_page, field);
    const std::string command = walked.result.command;
    read = false;
    anew = false;
    redraw = true;

    if (form.new_user) {
      form.new_user = false;
      const std::string& name = state.user.fields.name;
      if (name.empty() || name[0] == ' ') {
        // Dropped: nothing is written, and the record count comes down again.
        state.user_files.record_count -= 1;
        editor.modified = false;
        editor.user_shown = false;
        return {FormEnd::kNamePrompt, kBackToMenu};
      }
      state.added_users += name[0];
    }
    // Set when another program changed a user file: the user is read again from it.
    bool reread = false;
    if (editor.modified) {
      editor.modified = false;
      const UserWrite written = WriteUserRecord(state.user_files, state.user, state.current_record);
      if (const std::optional<Flow> end = AfterWrite(written, reread)) {
        return {FormEnd::kMainMenu, *end};
      }
    }
    read = reread;

    if (command == "TOG") {
      form.second_page = !form.second_page;
    } else if (IsMove(command)) {
      state.current_record =
          MovedRecord(command, state.current_record, state.user_files.record_count);
      read = true;
    } else if (command == "A") {
      if (AddUser()) {
        read = false;
      } else if (!reread) {
        redraw = false;
        field = walked.field;
      }
    } else if (command == "D") {
      const UserWrite deleted = MarkUserDeleted(state.user_files, state.user, state.current_record);
      if (const std::optional<Flow> end = AfterWrite(deleted, read)) {
        return {FormEnd::kMainMenu, *end};
      }
    } else if (command == "S" || command == "R") {
      const Flow searched = command == "S" ? SearchUsers(/*repeat=*/false) : RepeatSearch();
      if (searched.next != Next::kMainMenu) {
        return {FormEnd::kMainMenu, searched};
      }
      if (command == "S") {
        UserSearch().found_by_name = false;
      }
      read = true;
    } else if (command == "M" && state.user_files.sig_users == kNoHandle) {
      ShowFormNotice(kNoRegistrations, false);
      redraw = reread;
      field = walked.field;
    } else if (command == "M" || command == "F") {
      if (!RunSubScreen(command == "M" ? SubScreens().conferences : SubScreens().finance)) {
        return {FormEnd::kMainMenu, kEndAfterFailure};
      }
      anew = true;
    } else if (command.empty()) {
      form.second_page = false;
      editor.user_shown = false;
      if (state.added_users.empty()) {
        return {FormEnd::kNamePrompt, kBackToMenu};
      }
      return {FormEnd::kMainMenu, CreateUserIndexFiles()};
    } else if (!reread) {
      // Commands of other screens (F10): editing goes on in the same field.
      redraw = false;
      field = walked.field;
    }
  }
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
