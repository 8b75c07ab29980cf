#pragma once
// MKBKTEXT, the full-screen editor of the prompt-text file: one record at a time, with its
// default above the editable text, movement by one, ten or all records, jump, text search,
// restore one record and reset all. Every record shown is written back when its field is left.

#include <string>
#include <string_view>

namespace brmk::mkbktext {

// The file path from the command tail: leading blanks and tabs removed (trailing ones too, as a
// DOS name has none), upper-cased.
std::string PathFromCommandTail(std::string_view command_tail);

// Runs the editor on a started console until the user leaves; returns the exit status.
int RunEditor(std::string_view command_tail);

}  // namespace brmk::mkbktext
