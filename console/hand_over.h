#pragma once
// The hand-over to another program at exit: what the command interpreter did with the keys a
// program left in the type-ahead buffer.

#include <optional>
#include <string>
#include <vector>

namespace brmk {

struct HandOver {
  std::vector<std::string> command;  // the program name and its arguments, as typed
  std::vector<int> rest;             // the keys after the Enter
};

// The command typed in front of the first Enter of the queue, when there is one: printable
// characters only, split at blanks, the first word being a plain file name.
std::optional<HandOver> HandOverOfQueue(const std::vector<int>& keys);

// The host path of the program `name`: an executable file of that name (case-insensitively,
// an exact spelling first) in the directory of the running executable, else the lower-case
// name (or the name as given) in an absolute directory of PATH (relative entries, "." and
// empty ones included, are skipped). Empty when there is none.
std::string FindProgram(const std::string& name);

}  // namespace brmk
