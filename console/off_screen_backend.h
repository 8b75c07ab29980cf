#pragma once
// The backend of a batch run without a terminal (cron, a redirected run): the screen is kept
// off-screen (the console's video memory gets every update, nothing is drawn), no key is ever
// pressed, and waits and tones take their real time. Standard input is never read: a file or
// an empty input is no keyboard.

#include <memory>

#include "console/backend.h"

namespace brmk {

// The exit status of a batch that waits for a key with no terminal to give one.
inline constexpr int kKeyWithoutTerminalStatus = 1;

std::unique_ptr<ConsoleBackend> MakeOffScreenBackend();

}  // namespace brmk
