#pragma once
// Start-up: from the command line to the point where the batch or the main menu begins.

#include <string_view>

#include "common/program_flow.h"

namespace brmk::brmksm {

// Classifies the command line, checks that the current directory is a node directory, reads
// SRCONFIG from the start directory, changes to the BBS home directory, loads the current SIG
// and BRMKSM.CFG, and takes the display kind. Returns the main-menu flow when the program goes
// on (in batch or interactive mode, as Program() says), or the flow that ends it after a
// message.
Flow StartUp(std::string_view command_tail);

}  // namespace brmk::brmksm
