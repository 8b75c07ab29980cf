#pragma once
// Start-up: from the command line to the point where the batch sort or the main menu begins.

#include <string>
#include <string_view>

#include "common/program_flow.h"

namespace brmk::bkfiler {

// Reads the command line and the keys typed ahead (looking for "INBRMK"), BKFILER.CFG, the
// display kind, SRCONFIG of the current directory and the current SIG's file. Returns the
// main-menu flow when the program goes on (to the batch sort or the main menu, as Program()
// says), or the flow that ends it after a message.
Flow StartUp(std::string_view command_tail);

// The keys waiting in the keyboard buffer, read up to the first poll that finds none, as one
// text (extended keys left out).
std::string TypedAheadText();

}  // namespace brmk::bkfiler
