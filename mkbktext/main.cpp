// mkbktext: the prompt-text editor.

#include "console/console_program.h"
#include "mkbktext/editor.h"

namespace {

// The record count 614 is typed out here and is not derived from kPromptRecordCount, so a change
// of the table's size has to be made in this text too.
constexpr char kUsage[] =
    "Usage: mkbktext PATH\n"
    "The Brenmark prompt-text editor: edits the 614 prompts of the prompt-text file BRMKTEXT,\n"
    "each shown under its built-in default. A file that does not exist is created with the\n"
    "defaults, after a question.\n"
    "  PATH   the prompt-text file, as a DOS path (C:\\BRMK\\BRMKTEXT; / may be typed for \\)\n"
    "         or a host path\n"
    "Keys: Up, Down, PgUp, PgDn, Ctrl-PgUp and Ctrl-PgDn move; F1 resets every record to its\n"
    "default, F2 searches, F3 jumps to a record, F4 restores the record's default; Esc quits.\n"
    "Environment: BRMK_DRIVES (drive letters to directories, e.g. C=/srv/bbs),\n"
    "BRMK_DISPLAY (colour or mono).\n";

}  // namespace

// RunEditor is passed uncalled, because it needs a started console; the process ends with the
// status RunConsoleProgram returns.
int main(int argc, char** argv) {
  return brmk::RunConsoleProgram(argc, argv, {"mkbktext", kUsage}, brmk::mkbktext::RunEditor);
}
