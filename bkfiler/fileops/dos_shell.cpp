/*
 * Runs the command interpreter on a cleared screen, waits for it, and reports it when it could not
 * be started.
 */
#include "bkfiler/fileops/dos_shell.h"

#include <string>

#include "common/process.h"
#include "console/console.h"
#include "console/outside.h"
#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

void RunDosShell() {
  // Built before Cls, so that it holds the editor's screen and not the blank one.
  SavedScreenArea before;
  SetColor(7, 0);
  Cls();
  const std::string interpreter = CommandInterpreter();
  int exit_status = 0;
  if (RunOutside({interpreter}, exit_status,
                 "Type 'EXIT' and Press ENTER to return to BKFILER!\n") != kOk) {
    AddClosingLine("bkfiler: the command interpreter " + interpreter + " could not be started.");
    ErrorTone();
  }
}

}  // namespace brmk::bkfiler
