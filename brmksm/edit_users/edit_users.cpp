#include "brmksm/edit_users/edit_users.h"

#include <cstdio>

#include "brmksm/bbs/all_nodes_down.h"
#include "brmksm/edit_users/edit_users_state.h"
#include "brmksm/edit_users/find_by_name.h"
#include "brmksm/edit_users/name_prompt.h"
#include "brmksm/edit_users/search_users.h"
#include "brmksm/edit_users/user_form_fields.h"
#include "brmksm/fields/field_editor.h"
#include "brmksm/menu/operations.h"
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

// Runs a sub-screen for the current user, and again for every user it moves to.
int RunSubScreen(const UserSubScreen& screen) {
  if (!screen) {
    return 0;
  }
  ProgramState& state = Program();
  for (std::string move = screen(); !move.empty(); move = screen()) {
    state.current_record = MovedRecord(move, state.current_record, state.user_files.record_count);
    if (const int error = ReadUserRecord(state.user_files, state.user, state.current_record);
        error != 0) {
      return error;
    }
  }
  return 0;
}

constexpr Flow kEndProgram{Next::kEnd, 1};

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
        if (ReadUserRecord(state.user_files, state.user, state.current_record) != 0) {
          return {FormEnd::kMainMenu, kEndProgram};
        }
        // A user fresh from the file is unchanged, whatever was typed before (at the name
        // prompt, into a search question).
        editor.modified = false;
      }
      DrawFirstPage(anew);
      if (form.second_page) {
        DrawSecondPage();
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
    if (editor.modified) {
      if (WriteUserRecord(state.user_files, state.user, state.current_record) != 0) {
        return {FormEnd::kMainMenu, kEndProgram};
      }
      editor.modified = false;
    }

    if (command == "TOG") {
      form.second_page = !form.second_page;
    } else if (IsMove(command)) {
      state.current_record =
          MovedRecord(command, state.current_record, state.user_files.record_count);
      read = true;
    } else if (command == "A") {
      if (!AddUser()) {
        redraw = false;
        field = walked.field;
      }
    } else if (command == "D") {
      if (DeleteUser() != 0) {
        return {FormEnd::kMainMenu, kEndProgram};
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
    } else if (command == "M" || command == "F") {
      if (RunSubScreen(command == "M" ? SubScreens().conferences : SubScreens().finance) != 0) {
        return {FormEnd::kMainMenu, kEndProgram};
      }
      anew = true;
    } else if (command.empty()) {
      form.second_page = false;
      editor.user_shown = false;
      if (state.added_users.empty()) {
        return {FormEnd::kNamePrompt, kBackToMenu};
      }
      return {FormEnd::kMainMenu, CreateUserIndexFiles()};
    } else {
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
