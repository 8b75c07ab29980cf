/*
 * Runs a program body between StartConsole and FinishConsole, whose result (127 after a failed
 * hand-over) becomes the exit status on the normal and the early way out.
 */
#include "console/console_program.h"

#include <cstdlib>

#include "console/console.h"

namespace brmk {

int RunConsoleProgram(int argc, const char* const* argv, const ProgramIdentity& identity,
                      ProgramBody body, ConsoleUseOfTail use_of_tail) {
  if (const std::optional<int> answered = AnswerInformationOption(argc, argv, identity)) {
    return *answered;
  }
  const std::string command_tail = CommandTail(argc, argv);
  StartConsole(use_of_tail != nullptr ? use_of_tail(command_tail) : ConsoleUse::kInteractive);
  return FinishConsole(body(command_tail));
}

void EndConsoleProgramNow(int exit_status) {
  // std::exit does not unwind the stack, so destructors of the callers' local objects do not run.
  std::exit(FinishConsole(exit_status));
}

}  // namespace brmk
