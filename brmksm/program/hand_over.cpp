#include "brmksm/program/hand_over.h"

#include <string>
#include <vector>

#include "brmksm/program/program_state.h"
#include "common/dos_path.h"
#include "console/console.h"
#include "console/hand_over.h"

namespace brmk::brmksm {

namespace {

// A box over rows 11-15 that names the missing program and waits for a key; the rows are put
// back afterwards.
void ShowProgramMissing(std::string_view program_name) {
  const bool monochrome = Program().monochrome;
  const std::vector<std::uint8_t> saved = SaveRect(11, 1, 15, kScreenColumns);
  const int box_attribute = monochrome ? 0x70 : 0x5E;
  const int text_attribute = monochrome ? 0x0F : 0x74;
  ClearBox(11, 12, 15, 68, box_attribute);
  DrawBox(11, 14, 15, 66, 3, box_attribute);
  const std::string line =
      " " + std::string(program_name) + " was not found beside BRMKSM or on PATH ";
  PrintAt(line, 12, 40 - static_cast<int>(line.size()) / 2, text_attribute);
  PrintAt(" Press a Key ", 14, 34, text_attribute);
  ErrorTone();
  FlushKeys();
  WaitKey();
  RestoreRect(11, 1, 15, kScreenColumns, saved);
}

}  // namespace

Flow HandOver(std::string_view program_name) {
  // The command interpreter would only say "Bad command or file name" once this program has
  // gone; looking first keeps the SysOp in the menu.
  if (FindProgram(std::string(program_name)).empty()) {
    ShowProgramMissing(program_name);
    return kBackToMenu;
  }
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
