#pragma once
// The seam between the console operations and what shows them: the terminal (ncursesw) or the
// headless twin used by tests. The console chooses one at start; programs never test which.

#include <memory>

#include "console/console.h"

namespace brmk {

// WaitForInput without a time limit.
inline constexpr int kUntilInput = -1;

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Shows the video memory and cursor (a terminal writes only the changed cells).
  virtual void Present(const VideoMemory& video, const CursorState& cursor) = 0;
  // The next decoded key, or 0 when none is waiting. Never blocks.
  virtual int PollKey() = 0;
  // Waits for input for at most `max_ticks` ticks (no busy loop); kUntilInput waits until input
  // arrives (a window change wakes it as well).
  virtual void WaitForInput(int max_ticks) = 0;
  // Sounds (or records) a note and waits out its duration on the clock (Clock().SleepTicks).
  virtual void Tone(int frequency_hz, int duration_ticks) = 0;
  // 7 for a terminal with colours, 6 without.
  virtual int DisplayKind() = 0;
  // Hands the terminal to a child program and takes it back. After Return the next Present
  // draws every cell (the child has written over the terminal).
  virtual void Leave() = 0;
  virtual void Return() = 0;
  // Restores the terminal for good (at program end).
  virtual void Shutdown() = 0;
};

// Installs a backend (the console takes ownership); used by StartConsole and by tests. The
// display kind is determined again for the new backend.
void SetConsoleBackend(std::unique_ptr<ConsoleBackend> backend);
// The backend in force. Using the console before a backend is installed is a programming error
// (the process aborts with a message).
ConsoleBackend& Backend();

}  // namespace brmk
