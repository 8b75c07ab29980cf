// bkfiler: the file directory utility of the Brenmark BBS.

#include "bkfiler/bkfiler.h"
#include "bkfiler/start/command_line.h"
#include "console/console_program.h"

namespace {

// The text goes to the console runner together with the program's name. Its adjacent literals join
// into one string, so each line must end in its own \n.
constexpr char kUsage[] =
    "Usage: bkfiler [SIG:n] [/SORT CONFERENCES | /LIST FILE CONFERENCES]\n"
    "The Brenmark file directory utility: edits, searches and sorts the DIR files of the\n"
    "conferences. Start it in a node directory (one that holds SRCONFIG).\n"
    "  SIG:n              work on SIG n (default 0)\n"
    "  /SORT CONFERENCES  sort the DIR files of the conferences named, then end: numbers\n"
    "                     and ranges separated by commas, semicolons or blanks (/SORT 1-5,9)\n"
    "  /LIST FILE CONFERENCES  write the file list of the conferences named into FILE,\n"
    "                     then end; a conference or range may leave DIRs out: 3-7/2/5/\n"
    "                     lists conferences 3 to 7 without their DIRs 2 and 5\n"
    "A key pressed during /SORT stops it before the next DIR file. Both end with status 0\n"
    "when the work was done, and report on standard error when it was not.\n"
    "BKFILER.CFG (the settings) is read beside the program, else from\n"
    "$XDG_CONFIG_HOME/brmk (default ~/.config/brmk).\n"
    "Environment: BRMK_DRIVES (drive letters to directories, e.g. C=/srv/bbs),\n"
    "BRMK_DISPLAY (colour or mono).\n";

// "/SORT" (and "/LIST") run without the SysOp: without a terminal, off-screen.
brmk::ConsoleUse UseOfTail(std::string_view command_tail) {
  // The parsed result is local to this function: it serves the choice of the console kind and is
  // not handed on to RunBkfiler from here.
  const brmk::bkfiler::FilerCommandLine command_line =
      brmk::bkfiler::ParseCommandLine(command_tail);
  // Either switch alone is enough for batch use; a tail that sets neither, such as a bare SIG:n,
  // gives the interactive console.
  return command_line.sort || command_line.list ? brmk::ConsoleUse::kBatch
                                                : brmk::ConsoleUse::kInteractive;
}

}  // namespace

// Both functions are passed as callbacks: UseOfTail tells the console kind from the command tail
// and RunBkfiler is the body of the program. What the runner returns becomes the exit status.
int main(int argc, char** argv) {
  return brmk::RunConsoleProgram(argc, argv, {"bkfiler", kUsage}, brmk::bkfiler::RunBkfiler,
                                 UseOfTail);
}
