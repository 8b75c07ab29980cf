#pragma once
// The maintenance utility as a whole: start-up, then the batch or the main menu, then the exit
// sequence or the hand-over.

#include <string>
#include <vector>

namespace brmk::brmksm {

// Runs the program with its command-line arguments on a started console. Returns the exit
// status; the console's finish performs a hand-over that the program typed ahead.
int RunBrmksm(const std::vector<std::string>& arguments);

}  // namespace brmk::brmksm
