// brmknode: the node monitor. Shows what every node of the BBS is doing, from NODEINFO.DAT.

#include <string>

#include "brmknode/node_monitor.h"
#include "console/console.h"

int main(int argc, char** argv) {
  brmk::StartConsole();
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      tail += ' ';
    }
    tail += argv[i];
  }
  return brmk::FinishConsole(brmk::RunNodeMonitor(tail));
}
