#pragma once
// The start and the end of every program with a screen, in one place.

#include <string_view>

#include "common/program_start.h"
#include "console/console.h"

namespace brmk {

// How a program uses the console for a command tail (its batch forms run without a terminal).
using ConsoleUseOfTail = ConsoleUse (*)(std::string_view command_tail);

// Answers "--help" and "--version" before anything else; otherwise starts the console for the
// use that `use_of_tail` gives (interactive when it is nullptr), runs `body` on the command
// tail and finishes the console (the terminal restored, the closing message written, a
// typed-ahead hand-over performed). Returns the exit status.
int RunConsoleProgram(int argc, const char* const* argv, const ProgramIdentity& identity,
                      ProgramBody body, ConsoleUseOfTail use_of_tail = nullptr);

// Ends the program from deep inside its work as RunConsoleProgram would end it, with
// `exit_status`. Pre: the console is started.
[[noreturn]] void EndConsoleProgramNow(int exit_status);

}  // namespace brmk
