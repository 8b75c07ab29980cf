#pragma once
// The maintenance utility as a whole: start-up, then the batch or the main menu, then the exit
// sequence or the hand-over.

#include <string_view>

namespace brmk::brmksm {

// Runs the program with its command tail on a started console. Returns the exit status; the
// console's finish writes the closing message and performs a hand-over that the program typed
// ahead.
int RunBrmksm(std::string_view command_tail);

}  // namespace brmk::brmksm
