#pragma once
// MKBKTEXT, the full-screen editor of the prompt-text file: one record at a time, with its
// default above the editable text, movement by one, ten or all records, jump, text search,
// restore one record and reset all. Every record shown is written back when its field is left.

#include <string>
#include <string_view>

namespace brmk::mkbktext {

// The file path from the command tail: leading blanks and tabs removed (trailing ones too, as a
// DOS name has none), a host path taken as such (CommandLinePath), upper-cased.
std::string PathFromCommandTail(std::string_view command_tail);

// Runs the editor on a started console until the user leaves; returns the exit status: 0 when
// the file was edited or the SysOp chose not to create it, 1 when it could not be opened, 2
// when no file was named (the closing message says which).
int RunEditor(std::string_view command_tail);

}  // namespace brmk::mkbktext
