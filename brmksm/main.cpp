// brmksm: the SysOp maintenance utility of the Brenmark BBS.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "brmksm/brmksm.h"
#include "brmksm/program/program_state.h"
#include "console/console.h"

namespace {

constexpr char kVersion[] = "1.0";

constexpr char kUsage[] =
    "Usage: brmksm [E | DIRECTORY | /KEYWORD...]\n"
    "The Brenmark SysOp maintenance utility. Start it in a node directory (one that holds\n"
    "SRCONFIG).\n"
    "  E           only define the text and graphics editors\n"
    "  DIRECTORY   the directory to return to at exit\n"
    "  /PACK       pack the USERS file\n"
    "  /INDEX      rebuild the user index files\n"
    "  /SORTkk o   sort the users on key kk, 1 to 10 in two characters (01, or 1 and a\n"
    "              blank or comma), descending when o is not 0: /SORT01 1, /SORT3,1, /SORT10\n"
    "Keywords run in order, then the program ends; a key pressed stops it.\n"
    "Environment: BRMK_DRIVES (drive letters to directories, e.g. C=/srv/bbs),\n"
    "BRMK_DISPLAY (colour or mono), BRMK_LPT1..BRMK_LPT3 (printers).\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "--version")) {
    if (arguments[0] == "--help") {
      std::fputs(kUsage, stdout);
    } else {
      std::printf("brmksm %s\n", kVersion);
    }
    return 0;
  }
  brmk::StartConsole();
  const int status = brmk::FinishConsole(brmk::brmksm::RunBrmksm(arguments));
  brmk::brmksm::PrintClosingMessage();
  return status;
}
