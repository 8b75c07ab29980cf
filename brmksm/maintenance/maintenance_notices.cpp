/*
 * Turns the end of a maintenance operation into message lines, shows them in a box and chooses the
 * Flow the program goes on with. ReportOperationEnd takes its lines from OperationEndLines, where
 * an empty result means there is nothing to report; otherwise ReportFailure displays them and
 * waits. Batch mode gives status 1 where an interactive run goes back to the menu.
 */
#include "brmksm/maintenance/maintenance_notices.h"

#include "brmksm/program/program_state.h"
#include "console/console.h"
#include "console/ui/press_a_key.h"
#include "console/ui/saved_area.h"
#include "console/ui/timed_notice.h"

namespace brmk::brmksm {

namespace {

constexpr int kBatchNoticeTicks = 54;
// Only the rows are taken from this area; the box itself spans columns 3 to 78.
constexpr ScreenRect kNoticeArea{10, 1, 15, kScreenColumns};
// Text starts at column 5, so 72 characters end at column 76, clear of the box edge at 78.
constexpr std::size_t kLineWidth = 72;

std::string ErrorOn(const OperationEnd& end) {
  return "error " + std::to_string(end.error) + " on " + end.failed_dos_path;
}

}  // namespace

std::vector<std::string> OperationEndLines(std::string_view operation, const OperationEnd& end) {
  const std::string name(operation);
  switch (end.kind) {
    case OperationEnd::kDone:
    case OperationEnd::kNothingToDo:
      return {};
    case OperationEnd::kFailed:
      return {name + " stopped: " + ErrorOn(end) + ".", "Every file is as it was."};
    case OperationEnd::kTooManyUsers:
      return {name + " stopped: USERS would hold more than 32,767 users,",
              "and record numbers above 32,767 cannot be stored.  Nothing was changed."};
    case OperationEnd::kUnusableSig:
      return {name + " stopped: " + end.failed_dos_path + " does not fit",
              "its SIG file " + end.sig_dos_path + ".  Nothing was changed."};
    case OperationEnd::kPending:
      return {name + ": " + ErrorOn(end) + " while the new files were put in place.",
              "BRMKSM puts the rest in place when it starts again."};
  }
  return {};
}

Flow ReportFailure(const std::vector<std::string>& lines) {
  const bool monochrome = Program().monochrome;
  const int attribute = monochrome ? 0x70 : 0x4F;
  SavedScreenArea saved(kWholeScreen);
  ClearBox(kNoticeArea.row1, 3, kNoticeArea.row2, 78, attribute);
  DrawBox(kNoticeArea.row1, 3, kNoticeArea.row2, 78, 2, attribute);
  // Lines beyond the second reach neither the box nor the closing lines. The cut to 72 characters
  // applies to the screen alone.
  for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
    PrintAt(lines[i].substr(0, kLineWidth), 12 + static_cast<int>(i), 5, attribute);
    AddClosingLine(lines[i]);
  }
  ErrorTone();
  if (Program().batch_mode) {
    DiscardKeysFor(kBatchNoticeTicks);
    return {Next::kExit, 1};
  }
  PressAKey(saved, PressAKeyRows::kKept);
  return kBackToMenu;
}

Flow ReportOperationEnd(std::string_view operation, const OperationEnd& end) {
  const std::vector<std::string> lines = OperationEndLines(operation, end);
  if (lines.empty()) {
    return kBackToMenu;
  }
  // A kPending end is displayed and waited for like the others; only the flow is replaced, in
  // batch mode too.
  const Flow flow = ReportFailure(lines);
  // Half of the files are new: nothing may work on them until the next start has put the rest
  // in place.
  return end.kind == OperationEnd::kPending ? Flow{Next::kEnd, 1} : flow;
}

Flow NodesInUse() {
  if (!Program().batch_mode) {
    return kBackToMenu;
  }
  AddClosingLine("ALL Nodes must be down to perform this function!");
  return {Next::kExit, 1};
}

// 100 gives " 100", 0 gives " 0" and -5 gives "-5": the blank stands where a minus sign would.
std::string CountText(std::int64_t count) {
  return (count >= 0 ? " " : "") + std::to_string(count);
}

MaintenanceFiles ProgramMaintenanceFiles() {
  return FilesOf(Program().config);
}

}  // namespace brmk::brmksm
