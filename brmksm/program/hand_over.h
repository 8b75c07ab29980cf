#pragma once
// The hand-over to another program through the type-ahead queue.

#include <string_view>

#include "common/program_flow.h"

namespace brmk::brmksm {

// Changes to the start directory, clears the screen, makes what the command interpreter echoes
// invisible (ESC "[30;40m"), types ahead the program name, Enter and "INBRMK", and ends the
// program without the exit sequence. The console then starts `program_name`. When the console
// would not find the program (console/hand_over.h), a box says so until a key is pressed and
// the flow goes back to the main menu instead.
Flow HandOver(std::string_view program_name);

}  // namespace brmk::brmksm
