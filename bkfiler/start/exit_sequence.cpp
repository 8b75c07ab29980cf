/*
 * Winds the program down from the flags in Program(): the screen first, then the batch file, then
 * the SIG file, and last the return to the start directory. A failed batch run or directory change
 * only adds a closing line and does not stop the steps after it.
 */
#include "bkfiler/start/exit_sequence.h"

#include <string>

#include "bkfiler/program_state.h"
#include "common/dos_path.h"
#include "common/process.h"
#include "console/console.h"
#include "console/outside.h"

namespace brmk::bkfiler {

namespace {

// FRESHEN.BAT in the BBS home directory, run through the command interpreter; the program
// waits for it.
void RunFreshen() {
  std::string home = Program().config.home_directory;
  if (!home.empty() && home.back() == '\\') {
    home.pop_back();
  }
  const std::string batch = FindBatchFile(home, "FRESHEN.BAT");
  // A batch file that is not found is no error and goes unreported.
  if (batch.empty()) {
    return;
  }
  int exit_status = 0;
  if (RunBatchOutside(batch, {}, exit_status) != kOk) {
    AddClosingLine("bkfiler: " + batch + " could not be run.");
  }
}

}  // namespace

void ExitSequence() {
  ProgramState& state = Program();
  if (state.monochrome) {
    Locate(std::nullopt, std::nullopt, true, 6, 7);
  } else {
    Locate(std::nullopt, std::nullopt, true, 12, 13);
  }
  SetColor(7, 0);
  Cls();
  if (state.dirs_changed) {
    RunFreshen();
  }
  CloseSigFile(state.sig);
  if (state.from_brmksm) {
    if (ChangeDosDirectory(state.start_directory) != kOk) {
      AddClosingLine("bkfiler: cannot return to " + state.start_directory + ".");
    }
    // The keys are queued even when the directory change failed; the final "\r" is Enter.
    StuffKeys("BRMKSM\r");
  }
}

}  // namespace brmk::bkfiler
