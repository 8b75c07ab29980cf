#include "brmksm/program/hand_over.h"

#include <string>

#include "brmksm/program/program_state.h"
#include "common/dos_path.h"
#include "console/console.h"

namespace brmk::brmksm {

Flow HandOver(std::string_view program_name) {
  // A start directory that has gone leaves the program to start in the current one, where it
  // reports for itself what it cannot find.
  static_cast<void>(ChangeDosDirectory(Program().start_directory));
  SetColor(7, 0);
  Cls();
  WriteTeletype("\x1b[30;40m");
  StuffKeys(std::string(program_name) + "\rINBRMK");
  return {Next::kEnd, 0};
}

}  // namespace brmk::brmksm
