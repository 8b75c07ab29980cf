#pragma once
// The terminal backend on a given terminal device (a pseudo-terminal in benchmarks and tests).

#include <memory>
#include <string>

#include "console/backend.h"

namespace brmk {

// Pre: `input_fd` and `output_fd` stay open while this call runs (they are duplicated, not
// taken over). `terminal_type` nullptr means TERM. Returns nullptr, with the reason in
// `refusal` when given, for an unknown terminal type, one that cannot address the cursor, or
// an input that is not a terminal.
std::unique_ptr<ConsoleBackend> MakeTerminalBackendOn(int input_fd, int output_fd,
                                                      const char* terminal_type,
                                                      std::string* refusal = nullptr);

}  // namespace brmk
