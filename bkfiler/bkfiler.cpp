/*
 * Runs the program from reset to exit status, with each stage's Flow deciding what follows.
 */
#include "bkfiler/bkfiler.h"

#include "bkfiler/file_list/file_list.h"
#include "bkfiler/menu/main_menu.h"
#include "bkfiler/program_state.h"
#include "bkfiler/sort/batch_sort.h"
#include "bkfiler/start/exit_sequence.h"
#include "bkfiler/start/startup.h"

namespace brmk::bkfiler {

int RunBkfiler(std::string_view command_tail) {
  ResetProgram();
  Flow flow = StartUp(command_tail);
  if (flow.next == Next::kMainMenu) {
    // The file list takes precedence over the batch sort when both are set.
    if (Program().batch_list) {
      flow = RunFileList();
    } else {
      flow = Program().batch_sort ? BatchSort(Program().command_tail) : MainMenu();
    }
  }
  // Tests the newest Flow, from start-up or the mode.
  if (flow.next == Next::kExit) {
    ExitSequence();
  }
  return flow.exit_status;
}

}  // namespace brmk::bkfiler
