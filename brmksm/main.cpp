// brmksm: the SysOp maintenance utility of the Brenmark BBS.

#include <malloc.h>

#include "brmksm/brmksm.h"
#include "brmksm/program/command_line.h"
#include "console/console_program.h"

namespace {

// Allocations up to this size come from the heap (see main).
constexpr int kHeldBlockBytes = 64 * 1024 * 1024;

constexpr char kUsage[] =
    "Usage: brmksm [E | DIRECTORY | /KEYWORD...]\n"
    "The Brenmark SysOp maintenance utility. Start it in a node directory (one that holds\n"
    "SRCONFIG).\n"
    "  E           only define the text and graphics editors\n"
    "  DIRECTORY   the directory to return to at exit (a DOS path; / may be typed for \\)\n"
    "  /PACK       remove the deleted users for good (USERS, QXUSERS.INF and every SIG's\n"
    "              user file rewritten in step, the old files kept as .BAK), then rebuild\n"
    "              the index files\n"
    "  /INDEX      rebuild the user index files\n"
    "  /SORTkk o   sort the users on key kk, 1 to 10 in two characters (01, or 1 and a\n"
    "              blank or comma), descending when o is not 0: /SORT01 1, /SORT3,1, /SORT10\n"
    "              (keys: 1 name, 2 password, 3 voice phone, 4 data phone, 5 city/state,\n"
    "              6 expiration, 7 security level, 8 date of birth, 9 messages left,\n"
    "              10 last date called); record 1 stays first, the old file is kept as\n"
    "              USERS.BAK, and the index files are rebuilt\n"
    "Keywords run in order, then the program ends; a key pressed stops it. A keyword that\n"
    "cannot do its work (a node with a caller, a file that cannot be read or written) says\n"
    "why on standard error and ends the run with status 1.\n"
    "Without keywords it shows its main menu: [A] Edit Users (Alt+F finance, Alt+M conference\n"
    "registrations, Alt+P print the user), [B] Create User Index Files, [C] Pack, [D] Purge\n"
    "Users by Call Date, [E] editor paths (BRMKSM.CFG), [F] BRMKCFG, [G] BKFILER, [H] Print\n"
    "User Records, [I] Sort User Records, [J] Standardize Phone # Formats, [K] SIG Selection;\n"
    "F1 shows help in every field.\n"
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
  // The whole-file operations allocate and free blocks of up to a few megabytes, one after
  // another and on several threads. Kept in the heap, and not given back to the system while
  // the program runs, freed blocks are used again instead of fresh pages that the system would
  // have to clear and map one by one.
  mallopt(M_MMAP_THRESHOLD, kHeldBlockBytes);
  mallopt(M_TRIM_THRESHOLD, 2 * kHeldBlockBytes);
  return brmk::RunConsoleProgram(argc, argv, {"brmksm", kUsage}, brmk::brmksm::RunBrmksm,
                                 UseOfTail);
}
