#pragma once
// The file directory utility as a whole: start-up, then the file list (which ends the program),
// the batch sort or the main menu, then the exit sequence.

#include <string_view>

namespace brmk::bkfiler {

// Runs the program on its command tail; returns the exit status.
int RunBkfiler(std::string_view command_tail);

}  // namespace brmk::bkfiler
