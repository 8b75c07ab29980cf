/*
 * Scans the USERS records in order for a text or a security level and makes the first match the
 * current record. SearchUsers settles the starting record and the criteria, reopens the user
 * files, then reads until a match, Esc or the last record. The progress value in UserSearch()
 * carries a hit over to the next call, so a repeated search reuses the same criteria. Every
 * failure goes through SearchNotFound, which also serves the name prompt and resets that progress.
 */
#include "brmksm/edit_users/search_users.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "brmksm/bbs/user_files.h"
#include "brmksm/edit_users/edit_users_state.h"
#include "brmksm/edit_users/user_form_fields.h"
#include "brmksm/fields/text_field_editor.h"
#include "brmksm/program/program_state.h"
#include "brmksm/records/users_record.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/ui/screen_cells.h"
#include "console/ui/timed_notice.h"

namespace brmk::brmksm {
namespace {

constexpr int kMessageWaitTicks = 36;
constexpr int kPromptRow = 18;

int PromptAttribute() {
  return Program().monochrome ? ColourAttribute(15, 0) : ColourAttribute(0, 7);
}

// Edits an upper-case field of `width` at (kPromptRow, column), starting blank.
std::string AskField(int column, int width) {
  std::string answer;
  FieldEditor().help_context = 1;
  Locate(kPromptRow, column);
  EditTextField(answer, column, width, TextInput::kUpperCase, FormFieldContext());
  return answer;
}

// Asks for the kind of search and what to search for.
void AskSearch(UserSearchState& search) {
  ClearBox(kPromptRow, 6, 22, 75, 0xFF);
  PrintAt("(1) Locate Security Level  or (2) Text Search? ", kPromptRow, 10, PromptAttribute());
  const std::string kind = AskField(58, 1);
  ClearBox(kPromptRow, 10, kPromptRow, 75, 0xFF);
  // Anything but "1", an empty answer included, chooses the text search.
  if (kind == "1") {
    search.mode = SearchMode::kSecurityLevel;
    PrintAt("Enter Security Level to find? ", kPromptRow, 6, PromptAttribute());
    search.text = AskField(36, 3);
  } else {
    search.mode = SearchMode::kText;
    PrintAt("Enter text to Search for? ", kPromptRow, 6, PromptAttribute());
    search.text = AskField(32, 25);
  }
}

// The text up to its first two blanks in a row and its first NUL.
std::string SearchedText(std::string text) {
  // Without two blanks in a row, find returns npos and substr keeps the whole text. "NEW YORK"
  // stays whole, while "SMITH" followed by two or more blanks becomes "SMITH".
  text = text.substr(0, text.find("  "));
  return text.substr(0, text.find('\0'));
}

// The text is compared with the record's raw bytes, so case counts and a match may lie in any
// field or run across the border of two. An empty text is found at offset 0 and so matches the
// first record that can be read.
bool Matches(const UserSearchState& search, const std::string& text, int level,
             const UsersRecord& record) {
  if (search.mode == SearchMode::kSecurityLevel) {
    return record.security_level == level;
  }
  return std::string_view(reinterpret_cast<const char*>(&record), sizeof record).find(text) !=
         std::string_view::npos;
}

}  // namespace

Flow SearchUsers(bool repeat) {
  ProgramState& state = Program();
  UserSearchState& search = UserSearch();
  // Noted before anything moves, as the record to go back to when the search fails or is stopped.
  search.shown_record = state.current_record;
  // A repeat from record 12 starts at 13, so the match already shown is not found again. At record
  // 50 of 50 the start would be 51, and the search ends before asking anything.
  const std::int32_t start = repeat ? state.current_record + 1 : 1;
  if (start > state.user_files.record_count) {
    SearchNotFound();
    return kBackToMenu;
  }
  // After a hit the progress is still kFound, so a repeat keeps the earlier mode and text. After a
  // failure it is kNone, and even a repeat asks again.
  if (!repeat || search.progress == SearchProgress::kNone) {
    AskSearch(search);
  } else {
    ClearBox(kPromptRow, 6, 22, 75, state.attributes.field);
  }
  ClearBox(kPromptRow, 6, kPromptRow, 70, 0xFF);
  const std::string text = SearchedText(search.text);
  // Worked out for both kinds of search, but Matches uses it only for a security level.
  const int level = IntegerValue(search.text);
  if (const Flow opened = OpenUserFiles(); opened.next != Next::kMainMenu) {
    return opened;
  }
  PrintAt("Searching Record", kPromptRow, 25, ColourAttribute(1, 7));
  // Must replace the kFound of an earlier hit; otherwise a repeat that finds nothing would pass
  // for a success at the check after the loop.
  search.progress = SearchProgress::kSearching;

  const std::string count_text = " of " + std::to_string(state.user_files.record_count);
  for (std::int32_t record = start; record <= state.user_files.record_count; ++record) {
    PrintKeepingAttributes(" " + std::to_string(record) + count_text, kPromptRow, 41);
    UsersRecord raw{};
    // A record that cannot be read matches nothing; the search goes on with the next one.
    const bool read = ReadRecord(state.user_files.users, record, sizeof raw, &raw) == kOk;
    if (read && Matches(search, text, level, raw)) {
      state.current_record = record;
      search.progress = SearchProgress::kFound;
      break;
    }
    // Esc leaves the progress at kSearching, so a stopped search ends like one that ran past the
    // last record.
    if (GetKey() == key::kEsc) {
      break;
    }
  }
  ClearBox(kPromptRow, 6, kPromptRow, 73, 0xFF);
  if (search.progress != SearchProgress::kFound) {
    // Restored here because SearchNotFound goes back to the shown record only when a name match
    // was made before.
    state.current_record = search.shown_record;
    SearchNotFound();
  }
  return kBackToMenu;
}

void SearchNotFound() {
  ProgramState& state = Program();
  UserSearchState& search = UserSearch();
  const int attribute = state.attributes.field;
  // Sounded once here for both messages, which is why each notice switches its own tone off.
  ErrorTone();
  // Keys typed at the message are thrown away, so that an Esc does not close the form.
  if (search.index_position == 0) {
    ShowTimedNotice({.text = "Search was unsuccessful!",
                     .row = 22,
                     .column = 28,
                     .attribute = attribute,
                     .error_tone = false,
                     .ticks = kMessageWaitTicks});
  } else {
    ShowTimedNotice({.text = "Search failed this time!",
                     .row = 23,
                     .column = 28,
                     .attribute = attribute,
                     .error_tone = false,
                     .ticks = kMessageWaitTicks});
    // The 35 blanks cover columns 23 to 57, and with them the 24-character message at 28 to 51.
    PrintAt(std::string(35, ' '), 23, 23, attribute);
    state.current_record = search.shown_record;
  }
  // Ends the search, so the next SearchUsers asks for new criteria even as a repeat.
  search.progress = SearchProgress::kNone;
  // FindByName leaves 0 here when the last entry it accepted was an empty one, and USERS records
  // count from 1.
  if (state.current_record == 0) {
    state.current_record = 1;
  }
}

}  // namespace brmk::brmksm
