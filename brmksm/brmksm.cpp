/*
 * Passes one flow value from stage to stage, so start-up can end the run before any menu or batch
 * operation starts.
 */
#include "brmksm/brmksm.h"

#include "brmksm/menu/main_menu.h"
#include "brmksm/program/batch_mode.h"
#include "brmksm/program/exit_sequence.h"
#include "brmksm/program/program_state.h"
#include "brmksm/program/startup.h"

namespace brmk::brmksm {

int RunBrmksm(std::string_view command_tail) {
  ResetProgram();
  Flow flow = StartUp(command_tail);
  if (flow.next == Next::kMainMenu) {
    flow = Program().batch_mode ? BatchMode(Program().option_string, StandardBatchOperations())
                                : MainMenu(StandardMenuActions());
  }
  // Any other ending skips the exit sequence but still returns its status.
  if (flow.next == Next::kExit) {
    ExitSequence();
  }
  return flow.exit_status;
}

}  // namespace brmk::brmksm
