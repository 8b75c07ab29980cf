// Standardize Phone # Formats: main-menu item [J], on the main menu screen.

#include "brmksm/bbs/all_nodes_down.h"
#include "brmksm/maintenance/maintenance_notices.h"
#include "brmksm/maintenance/phone_formats.h"
#include "brmksm/menu/operations.h"
#include "brmksm/program/program_state.h"
#include "console/console.h"

namespace brmk::brmksm {

Flow StandardizePhoneFormats() {
  ProgramState& state = Program();
  state.attributes = MainMenuAttributes(state.monochrome);
  if (!AllNodesDown()) {
    return NodesInUse();
  }
  // Runs only once the nodes are down: the program lets go of its own files before the operation
  // works on them.
  CloseProgramFiles();
  const int field = state.attributes.field;
  ClearBox(18, 6, 19, 70, field);
  Locate(18, 35, true, 10, 12);
  PrintAt("Working...", 18, 35, state.monochrome ? ColourAttribute(15, 0) : ColourAttribute(14, 1));
  // "Working..." fills columns 35 to 44, so the count starts right behind it at 45, each new count
  // drawn over the last.
  const PhoneOutcome outcome =
      StandardizePhones(ProgramMaintenanceFiles(),
                        [field](std::int64_t count) { PrintAt(CountText(count), 18, 45, field); });
  // Hides the cursor shown during the work, whether or not it succeeded.
  Locate(std::nullopt, std::nullopt, false);
  return ReportOperationEnd("Standardize Phone Formats", outcome.end);
}

}  // namespace brmk::brmksm
