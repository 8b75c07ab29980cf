#pragma once
// The program-wide state of the maintenance utility, kept for the length of one run. Every
// screen and operation reads it through Program().

#include <cstdint>
#include <string>
#include <vector>

#include "brmksm/help/help_files.h"
#include "brmksm/records/current_user.h"
#include "brmksm/records/user_file_set.h"
#include "common/files.h"
#include "common/sig_files.h"
#include "common/srconfig.h"

namespace brmk::brmksm {

// The attributes in which screens show data fields and edit them.
struct AttributeSet {
  int field = 0;         // data fields
  int editor_first = 0;  // the field-editor pair
  int editor_second = 0;
  int title = 0;
};

// Loaded on every return to the main menu.
AttributeSet MainMenuAttributes(bool monochrome);
// Loaded before Edit Users, Print, Sort, Phone Formats and SIG Selection.
AttributeSet EditingAttributes(bool monochrome);

struct ProgramState {
  // Where the program was started and where it lives.
  std::string start_directory;    // DOS path, no trailing "\"
  std::string program_directory;  // host directory of the executable, with a trailing "/"
  std::string option_string;
  bool batch_mode = false;
  bool editors_only = false;
  bool monochrome = false;

  // The warnings of the run, repeated on standard error at its end (before the message it
  // ends with, if any), and the lines of the last notice about a user file that could not be
  // used (shown once while the fault lasts; empty when all are in use).
  std::vector<std::string> warnings;
  std::vector<std::string> user_file_notice;

  MaintenanceConfig config;
  std::string text_editor_path;      // BRMKSM.CFG line 1
  std::string graphics_editor_path;  // BRMKSM.CFG line 2

  HelpFiles help;  // read at start-up; empty when the program has none

  // The user files: USERS (reopened by OpenUserFiles, with the record count), QXUSERS.INF and
  // the SIG user file of the current SIG, and the current SIG's conference data they need.
  UserFileSet user_files;
  CurrentUser user;                 // the user shown or being edited
  std::int32_t current_record = 0;  // 0 when none

  // The main menu.
  int menu_item = 1;
  AttributeSet attributes;
  std::string added_users;      // users added since the last index rebuild
  bool name_changed = false;    // a user name changed since the last index rebuild
  bool all_nodes_down = false;  // the result of the last AllNodesDown

  // The current SIG.
  int current_sig = 0;
  SigFile sig;  // open for reading while the SIG is current: L, N and B
  std::vector<std::string> conference_names;  // N texts of 25 characters
};

ProgramState& Program();
// Closes every file the state holds and starts a fresh state (a new run).
void ResetProgram();
// Closes every file the state holds.
void CloseProgramFiles();

// True when an index rebuild is due: users were added or a name changed.
bool IndexRebuildDue();

}  // namespace brmk::brmksm
