#pragma once
// What the maintenance screens show when an operation cannot run or stops, on the screen and
// on standard error, and how the program goes on: back to the menu, or in batch mode to the
// end of the program with a failure status (a keyword that did not do its work never ends as
// a success).

#include <string>
#include <string_view>
#include <vector>

#include "brmksm/maintenance/maintenance_files.h"
#include "common/program_flow.h"

namespace brmk::brmksm {

// The two lines that tell how `operation` ("Pack", "Sort") ended; empty for kDone and
// kNothingToDo.
std::vector<std::string> OperationEndLines(std::string_view operation, const OperationEnd& end);

// Shows the lines of a failed operation in a box over rows 10-15 with the error tone, repeats
// them on standard error at the end of the run, and waits: for a key ("Press a Key"), or in
// batch mode 54 ticks. Returns the flow that follows: the main menu, or in batch mode the end
// of the program with status 1.
Flow ReportFailure(const std::vector<std::string>& lines);
// ReportFailure of OperationEndLines; kBackToMenu when the operation did its work. After a
// failure half-way through the renames (kPending) the program ends, so that nothing works on
// the files until the next start has put the rest in place.
Flow ReportOperationEnd(std::string_view operation, const OperationEnd& end);

// After AllNodesDown refused: the main menu, or in batch mode the end of the program with
// status 1 (the refusal repeated on standard error).
Flow NodesInUse();

// The decimal text of a progress count, with the leading blank of a positive number.
std::string CountText(std::int64_t count);

// The files of this BBS, from the configuration read at start-up.
MaintenanceFiles ProgramMaintenanceFiles();

}  // namespace brmk::brmksm
