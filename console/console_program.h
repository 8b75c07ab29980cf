#pragma once
// The start and the end of every program with a screen, in one place.

#include "common/program_start.h"

namespace brmk {

// Answers "--help" and "--version" before anything else; otherwise starts the console, runs
// `body` on the command tail and finishes the console (the terminal restored, the closing
// message written, a typed-ahead hand-over performed). Returns the exit status.
int RunConsoleProgram(int argc, const char* const* argv, const ProgramIdentity& identity,
                      ProgramBody body);

// Ends the program from deep inside its work as RunConsoleProgram would end it, with
// `exit_status`. Pre: the console is started.
[[noreturn]] void EndConsoleProgramNow(int exit_status);

}  // namespace brmk
