// brmksm: the SysOp maintenance utility of the Brenmark BBS.

#include "brmksm/brmksm.h"
#include "brmksm/program/command_line.h"
#include "console/console_program.h"

namespace {

constexpr char kUsage[] =
    "Usage: brmksm [E | DIRECTORY | /KEYWORD...]\n"
    "The Brenmark SysOp maintenance utility. Start it in a node directory (one that holds\n"
    "SRCONFIG).\n"
    "  E           only define the text and graphics editors\n"
    "  DIRECTORY   the directory to return to at exit (a DOS path; / may be typed for \\)\n"
    "  /PACK       pack the USERS file\n"
    "  /INDEX      rebuild the user index files\n"
    "  /SORTkk o   sort the users on key kk, 1 to 10 in two characters (01, or 1 and a\n"
    "              blank or comma), descending when o is not 0: /SORT01 1, /SORT3,1, /SORT10\n"
    "Keywords run in order, then the program ends; a key pressed stops it.\n"
    "Without keywords it shows its main menu: [A] Edit Users (Alt+F finance, Alt+M conference\n"
    "registrations, Alt+P print the user), [E] editor paths (BRMKSM.CFG), [F] BRMKCFG,\n"
    "[G] BKFILER, [H] Print User Records, [K] SIG Selection; F1 shows help in every field.\n"
    "Environment: BRMK_DRIVES (drive letters to directories, e.g. C=/srv/bbs),\n"
    "BRMK_DISPLAY (colour or mono), BRMK_LPT1..BRMK_LPT3 (printers: a device file or\n"
    "|command, default |lp).\n";

// The keywords run as a batch, without a terminal when there is none (cron).
brmk::ConsoleUse UseOfTail(std::string_view command_tail) {
  return brmk::brmksm::ClassifyCommandLine(command_tail).batch_mode
             ? brmk::ConsoleUse::kBatch
             : brmk::ConsoleUse::kInteractive;
}

}  // namespace

int main(int argc, char** argv) {
  return brmk::RunConsoleProgram(argc, argv, {"brmksm", kUsage}, brmk::brmksm::RunBrmksm,
                                 UseOfTail);
}
