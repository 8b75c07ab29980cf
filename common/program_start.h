#pragma once
// What every program does first: "--help" and "--version" answered before the program's own
// command-line rules, and the DOS command tail read once.

#include <optional>
#include <string>
#include <string_view>

namespace brmk {

// What a program answers the information options with.
struct ProgramIdentity {
  std::string_view name;   // the executable's name, "brmknode"
  std::string_view usage;  // the "--help" text, every line ending in "\n"
};

// The version of the programs, as "--version" gives it.
std::string_view ProgramVersion();

// The command tail as DOS hands it over: the arguments after the program name joined by single
// blanks.
std::string CommandTail(int argc, const char* const* argv);
// The tail without its leading blanks and tabs.
std::string_view WithoutLeadingBlanks(std::string_view tail);

// When the first argument is "--help" or "--version": writes the usage text, or the name and
// the version, to standard output and returns the exit status (0, or 1 when standard output
// did not take the text). The rest of the command line is then not looked at, so that no
// program takes either word for a file name or an option of its own. Otherwise nothing.
std::optional<int> AnswerInformationOption(int argc, const char* const* argv,
                                           const ProgramIdentity& identity);

// A program's work: gets the command tail, returns the exit status.
using ProgramBody = int (*)(std::string_view command_tail);

// The start-up of a program without a screen: the information options, then `body` on the
// command tail with the ending signals handled (common/ending_signals.h). Returns the exit
// status.
int RunProgram(int argc, const char* const* argv, const ProgramIdentity& identity,
               ProgramBody body);

}  // namespace brmk
