#include "brmksm/program/exit_sequence.h"

#include "brmksm/program/program_state.h"
#include "common/dos_path.h"
#include "console/console.h"

namespace brmk::brmksm {

void ExitSequence() {
  WriteTeletype("\x1b[0m");
  SetColor(7, 0);
  WriteTeletype(" \r\n");
  CloseProgramFiles();
  Cls();
  Locate(3, 1, true, 11, 13);
  // The directory the program ends in matters only to a program it hands over to, and this
  // ending hands over to none: a start directory that has gone changes nothing.
  static_cast<void>(ChangeDosDirectory(Program().start_directory));
}

}  // namespace brmk::brmksm
