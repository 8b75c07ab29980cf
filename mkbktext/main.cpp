// mkbktext: the prompt-text editor. Usage: mkbktext PATH-OF-BRMKTEXT

#include <string>

#include "console/console.h"
#include "mkbktext/editor.h"

// Rejoins the arguments with single blanks, so a path given as two words reaches RunEditor whole;
// its status passes through FinishConsole.
int main(int argc, char** argv) {
  std::string command_tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      command_tail += ' ';
    }
    command_tail += argv[i];
  }
  brmk::StartConsole();
  int status = brmk::mkbktext::RunEditor(command_tail);
  return brmk::FinishConsole(status);
}
