#pragma once
// The terminal backend: draws the video memory with ncursesw and reads keys in raw mode.

#include <memory>

#include "console/backend.h"

namespace brmk {

std::unique_ptr<ConsoleBackend> MakeTerminalBackend();

}  // namespace brmk
