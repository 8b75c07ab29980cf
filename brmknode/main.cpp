// brmknode: the node monitor. Shows what every node of the BBS is doing, from NODEINFO.DAT.

#include "brmknode/node_monitor.h"
#include "console/console_program.h"

namespace {

// The compiler joins the adjacent literals into one text, and each doubled backslash prints as a
// single one.
constexpr char kUsage[] =
    "Usage: brmknode PATH\n"
    "The Brenmark node monitor: shows what every node of the BBS is doing, from the node status\n"
    "file NODEINFO.DAT, and follows the file as the nodes change it.\n"
    "  PATH   NODEINFO.DAT, as a DOS path (C:\\BRMK\\BKSYS\\NODEINFO.DAT; / may be typed for \\)\n"
    "         or a host path\n"
    "Keys: Up, Down, PgUp and PgDn move; Enter runs NODE.BAT NODEn n from the directory the\n"
    "monitor was started in; Esc quits.\n"
    "Environment: BRMK_DRIVES (drive letters to directories, e.g. C=/srv/bbs),\n"
    "BRMK_DISPLAY (colour or mono), COMSPEC or SHELL (what runs NODE.BAT).\n";

}  // namespace

int main(int argc, char** argv) {
  // RunNodeMonitor is passed as a function and gets only the command tail. It returns 0 once ESC
  // has ended the monitor and 1 when the file was refused.
  return brmk::RunConsoleProgram(argc, argv, {"brmknode", kUsage}, brmk::brmknode::RunNodeMonitor);
}
