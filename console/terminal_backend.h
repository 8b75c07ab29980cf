#pragma once
// The terminal backend: draws the video memory on a terminal through its terminfo description
// and reads keys in raw mode.

#include <memory>
#include <string>

#include "console/backend.h"

namespace brmk {

// The exit status of a program that needs a terminal and has none it can draw on.
inline constexpr int kNoTerminalStatus = 1;

struct TerminalOpening {
  std::unique_ptr<ConsoleBackend> backend;  // nullptr when there is no terminal to use
  std::string refusal;                      // then why, in one line
};

// The terminal backend on this process's terminal: standard input and output when both are
// terminals, else the controlling terminal (/dev/tty) for both, as pagers and editors do.
// Refused without a controlling terminal, for an unknown TERM, and for a terminal type that
// cannot address the cursor (TERM=dumb).
TerminalOpening OpenTerminal();
// OpenTerminal, or the refusal on standard error and the end of the process with
// kNoTerminalStatus.
std::unique_ptr<ConsoleBackend> MakeTerminalBackend();

}  // namespace brmk
