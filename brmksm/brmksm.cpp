#include "brmksm/brmksm.h"

#include "brmksm/menu/main_menu.h"
#include "brmksm/program/batch_mode.h"
#include "brmksm/program/exit_sequence.h"
#include "brmksm/program/program_state.h"
#include "brmksm/program/startup.h"

namespace brmk::brmksm {

int RunBrmksm(const std::vector<std::string>& arguments) {
  ResetProgram();
  Flow flow = StartUp(arguments);
  if (flow.next == Next::kMainMenu) {
    flow = Program().batch_mode ? BatchMode(Program().option_string, StandardBatchOperations())
                                : MainMenu(StandardMenuActions());
  }
  if (flow.next == Next::kExit) {
    ExitSequence();
  }
  return flow.exit_status;
}

}  // namespace brmk::brmksm
