#pragma once
// The hand-over to another program through the type-ahead queue.

#include <string_view>

#include "common/program_flow.h"

namespace brmk::brmksm {

// Changes to the start directory, clears the screen, makes what the command interpreter echoes
// invisible (ESC "[30;40m"), types ahead the program name, Enter and "INBRMK", and ends the
// program without the exit sequence. The console then starts `program_name`.
Flow HandOver(std::string_view program_name);

}  // namespace brmk::brmksm
