#include "console/console_program.h"

#include <cstdlib>

#include "console/console.h"

namespace brmk {

int RunConsoleProgram(int argc, const char* const* argv, const ProgramIdentity& identity,
                      ProgramBody body) {
  if (const std::optional<int> answered = AnswerInformationOption(argc, argv, identity)) {
    return *answered;
  }
  const std::string command_tail = CommandTail(argc, argv);
  StartConsole();
  return FinishConsole(body(command_tail));
}

void EndConsoleProgramNow(int exit_status) {
  std::exit(FinishConsole(exit_status));
}

}  // namespace brmk
