#pragma once
// The terminal backend on a given terminal device (a pseudo-terminal in benchmarks and tests);
// MakeTerminalBackend is this on standard input and output with the TERM of the environment.

#include <memory>

#include "console/backend.h"

namespace brmk {

// Pre: `input_fd` and `output_fd` stay open while the backend lives (they are duplicated, not
// taken over). `terminal_type` nullptr means TERM. Returns nullptr when curses cannot set up
// the terminal (unknown terminal type).
std::unique_ptr<ConsoleBackend> MakeTerminalBackendOn(int input_fd, int output_fd,
                                                      const char* terminal_type);

}  // namespace brmk
