/*
 * Feeds the record operations from the program state, through one UserFileSet and one CurrentUser
 * kept here as function statics. OpenUserFilesForEditing has to come first: it sets the paths, SIG
 * number and conference data, which the read and write calls do not refresh. Those calls copy in
 * just the USERS file and record count before passing the set on.
 */
#include "brmksm/user_records_link.h"

#include "brmksm/program_state.h"
#include "brmksm/user_files.h"
#include "common/sig_files.h"

namespace brmk::brmksm {
namespace {

// The program state holds USERS and the record count; the record operations borrow them.
void TakeProgramFiles() {
  const ProgramState& state = Program();
  UserFileSet& files = UserFiles();
  files.users = state.users_file;
  files.record_count = state.record_count;
}

}  // namespace

UserFileSet& UserFiles() {
  static UserFileSet files;
  return files;
}

CurrentUser& TheUser() {
  static CurrentUser user;
  return user;
}

Flow OpenUserFilesForEditing() {
  // kMainMenu is the outcome that lets the work go on; another flow is handed straight back before
  // the set is filled.
  if (const Flow opened = OpenUserFiles(); opened.next != Next::kMainMenu) {
    return opened;
  }
  const ProgramState& state = Program();
  UserFileSet& files = UserFiles();
  files.users_path = state.config.user_file;
  files.qxusers_path = state.config.extended_user_file;
  files.sig_user_directory = state.config.sig_user_directory;
  files.multitasking = state.config.multitasking;
  files.sig_number = state.current_sig;
  files.conferences = static_cast<int>(state.sig.conference_count);
  // Sizes the vector for the indexed writes below and clears levels left by an earlier SIG.
  files.required_levels.assign(static_cast<std::size_t>(files.conferences), 0);
  for (int c = 0; c < files.conferences; ++c) {
    Conference conference;
    ReadConference(state.sig, c, conference);
    files.required_levels[static_cast<std::size_t>(c)] =
        static_cast<std::uint8_t>(conference.required_security_level);
  }
  files.auto_registration = state.auto_registration_map;
  TakeProgramFiles();
  OpenSigUserFile(files, TheUser());
  return kBackToMenu;
}

int ReadUser(std::int32_t record, ReadVariant variant) {
  TakeProgramFiles();
  return ReadUserRecord(UserFiles(), TheUser(), record, variant);
}

int WriteUser(std::int32_t record) {
  TakeProgramFiles();
  return WriteUserRecord(UserFiles(), TheUser(), record);
}

int WriteUserBuffer(std::int32_t record) {
  TakeProgramFiles();
  return TransferUsersRecord(UserFiles(), record, TheUser().users_raw, Transfer::kWrite);
}

}  // namespace brmk::brmksm
