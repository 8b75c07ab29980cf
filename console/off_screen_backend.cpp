#include "console/off_screen_backend.h"

#include <cerrno>
#include <cstdio>

#include "common/clock.h"
#include "common/ending_signals.h"

namespace brmk {
namespace {

class OffScreenBackend final : public ConsoleBackend {
 public:
  void Present(const VideoMemory& /*video*/, const CursorState& /*cursor*/) override {}
  int PollKey() override { return 0; }

  // A wait without end is a wait for a key that cannot come: the program ends with a message
  // instead of hanging.
  void WaitForInput(int max_ticks) override {
    if (max_ticks < 0) {
      std::fprintf(stderr, "%s: waits for a key, but there is no terminal to type it on\n",
                   program_invocation_short_name);
      std::fflush(stderr);
      EndProcessNow(kKeyWithoutTerminalStatus);
    }
    Clock().SleepTicks(max_ticks);
  }

  void Tone(int /*frequency_hz*/, int duration_ticks) override {
    if (duration_ticks > 0) {
      Clock().SleepTicks(duration_ticks);
    }
  }

  // Colour, as a terminal with colours would give: the batch draws the same screens.
  int DisplayKind() override { return 7; }
  void Leave() override {}
  void Return() override {}
  void Shutdown() override {}
};

}  // namespace

std::unique_ptr<ConsoleBackend> MakeOffScreenBackend() {
  return std::make_unique<OffScreenBackend>();
}

}  // namespace brmk
