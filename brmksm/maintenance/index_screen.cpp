// Create User Index Files: main-menu item [B], the "INDE" keyword and the rebuild that the main
// menu runs after users were added or renamed.

#include <string>

#include "brmksm/bbs/all_nodes_down.h"
#include "brmksm/bbs/user_files.h"
#include "brmksm/maintenance/index_files.h"
#include "brmksm/maintenance/index_progress.h"
#include "brmksm/maintenance/maintenance_notices.h"
#include "brmksm/menu/operations.h"
#include "brmksm/program/program_state.h"
#include "console/console.h"

namespace brmk::brmksm {

namespace {

constexpr int kMessageTicks = 18;
constexpr int kFatalTicks = 54;
constexpr int kAliasMessageTicks = 24;
constexpr int kAliasRow = 16;

// The user file could not be read: the build is left.
void ShowUnreadableUsers(const OperationEnd& end, int attribute) {
  // Both not-found codes mean the file could not be opened; other errors are shown with their
  // number.
  const std::string text = end.error == kFileNotFound || end.error == kPathNotFound
                               ? "Error opening userfile in Index..."
                               : "Reading #d%Error: " + std::to_string(end.error);
  PrintAt(text, 19, 23, attribute);
  WaitTicks(kMessageTicks);
}

// An index file could not be written: the old index files are all still in place, and the
// program ends.
Flow EndForIndexFailure(const OperationEnd& end) {
  const std::vector<std::string> lines = OperationEndLines("Create User Index Files", end);
  SetColor(7, 0);
  Cls();
  Locate(12, 1);
  ErrorTone();
  WriteTeletype("Error writing Index Files: " + std::to_string(end.error) + "\r\n");
  for (const std::string& line : lines) {
    AddClosingLine(line);
  }
  WaitTicks(kFatalTicks);
  return {Next::kEnd, 1};
}

}  // namespace

// Every early return here skips FinishIndexProgress, so after a refusal or a failure added_users
// and name_changed keep their values and the rebuild stays due. The program's own files are closed
// before the check of the other nodes and before the build reads the user file.
Flow CreateUserIndexFiles() {
  CloseProgramFiles();
  if (!AllNodesDown()) {
    return NodesInUse();
  }
  const MaintenanceFiles files = ProgramMaintenanceFiles();
  StartIndexProgress(IndexScreenForm::kAlone);
  const OperationEnd end =
      RebuildUserIndexFiles(files, IndexProgressOnScreen(IndexScreenForm::kAlone));
  switch (end.kind) {
    case OperationEnd::kDone:
    case OperationEnd::kNothingToDo:
      break;
    case OperationEnd::kTooManyUsers:
      return ReportOperationEnd("Create User Index Files", end);
    case OperationEnd::kFailed:
      // The failing path tells the two kinds of failure apart. If it is the user file, the message
      // for unreadable users is shown, and a batch run exits while an interactive one returns to
      // the menu. A failure on another path ends the program through EndForIndexFailure.
      if (end.failed_dos_path == files.users) {
        ShowUnreadableUsers(end, Program().attributes.field);
        AddClosingLine(OperationEndLines("Create User Index Files", end).front());
        return Program().batch_mode ? Flow{Next::kExit, 1} : kBackToMenu;
      }
      return EndForIndexFailure(end);
    // Takes the remaining kinds, among them kPending, where the renames stopped half-way.
    default:
      return EndForIndexFailure(end);
  }
  FinishIndexProgress();
  return OpenUserFiles();
}

Flow CreateIndexFilesFromMenu() {
  const Flow flow = CreateUserIndexFiles();
  // The alias index is built only if the first step leads back to the main menu with all nodes
  // down. An exit or a program end from that step is passed on unchanged.
  if (flow.next != Next::kMainMenu || !Program().all_nodes_down) {
    return flow;
  }
  ShowAliasLine(kAliasRow);
  const OperationEnd end = RebuildAliasIndex(
      ProgramMaintenanceFiles(), [](std::int64_t count) { ShowAliasCount(kAliasRow, count); });
  // A failure here is shown on row 17, just below the alias line, and added to the closing lines,
  // but it does not change the returned flow: the result of the user index build still decides
  // where the program goes.
  if (!end.ok()) {
    const std::string text =
        (end.failed_dos_path == ProgramMaintenanceFiles().users ? "Error Reading Users: "
                                                                : "Error Writing Alias Name: ") +
        std::to_string(end.error);
    PrintAt(text, kAliasRow + 1, 21, Program().attributes.field);
    AddClosingLine(OperationEndLines("Create Alias Name Index", end).front());
    WaitTicks(kAliasMessageTicks);
  }
  return flow;
}

}  // namespace brmk::brmksm
