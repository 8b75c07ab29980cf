// The console's life: choosing the backend, the display kind, presenting, and the hand-over to
// the next program at the end.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/clock.h"
#include "common/ending_signals.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/console_internal.h"
#include "console/hand_over.h"
#include "console/headless_backend.h"
#include "console/off_screen_backend.h"
#include "console/terminal_backend.h"

namespace brmk {
namespace {

// Exit status when the hand-over program cannot be found or started, as a shell gives.
constexpr int kProgramNotFound = 127;

std::unique_ptr<ConsoleBackend> backend;
int display_kind = 0;  // 0 until determined
bool presented = false;
std::int64_t presented_at_tick = 0;  // when `presented`: the tick of the last present

// The backend of a program that is not driven by a test: the terminal, or for a batch without
// one the off-screen screen.
std::unique_ptr<ConsoleBackend> RealBackend(ConsoleUse use) {
  if (use == ConsoleUse::kBatch && !isatty(STDOUT_FILENO)) {
    return MakeOffScreenBackend();
  }
  TerminalOpening opening = OpenTerminal();
  if (opening.backend != nullptr) {
    return std::move(opening.backend);
  }
  if (use == ConsoleUse::kBatch) {
    return MakeOffScreenBackend();
  }
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, opening.refusal.c_str());
  std::exit(kNoTerminalStatus);
}

}  // namespace

void SetConsoleBackend(std::unique_ptr<ConsoleBackend> new_backend) {
  backend = std::move(new_backend);
  display_kind = 0;
  presented = false;
}

ConsoleBackend& Backend() {
  if (backend == nullptr) {
    std::fputs("console used before StartConsole\n", stderr);
    std::abort();
  }
  return *backend;
}

void StartConsole(ConsoleUse use) {
  // Before the terminal is changed: a signal from here on puts it back.
  InstallEndingSignalHandlers();
  const char* kind = std::getenv("BRMK_CONSOLE");
  if (kind != nullptr && std::string_view(kind) == "headless") {
    std::string error;
    auto headless = HeadlessBackendFromEnvironment(&error);
    if (headless == nullptr) {
      std::fprintf(stderr, "BRMK_KEYS: %s\n", error.c_str());
      std::exit(2);
    }
    SetConsoleBackend(std::move(headless));
  } else {
    SetConsoleBackend(RealBackend(use));
  }
  const char* type_ahead = std::getenv("BRMK_TYPEAHEAD");
  if (type_ahead != nullptr) {
    SetTypeAheadQueue(DecodeTypeAhead(type_ahead));
    unsetenv("BRMK_TYPEAHEAD");
  }
}

int FinishConsole(int exit_status) {
  Present();
  Backend().Shutdown();
  WriteClosingMessage();
  const std::optional<HandOver> hand_over = HandOverOfQueue(TypeAheadQueue());
  if (!hand_over) {
    return exit_status;
  }
  const std::string& name = hand_over->command.front();
  const std::string path = FindProgram(name);
  if (path.empty()) {
    std::fprintf(stderr, "%s: program not found\n", name.c_str());
    return kProgramNotFound;
  }
  if (hand_over->rest.empty()) {
    unsetenv("BRMK_TYPEAHEAD");
  } else {
    setenv("BRMK_TYPEAHEAD", EncodeTypeAhead(hand_over->rest).c_str(), 1);
  }
  std::vector<char*> argv;
  for (const std::string& word : hand_over->command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  std::fflush(nullptr);
  // The next program starts as from a shell: SIGXFSZ, ignored by this one, in its default.
  std::signal(SIGXFSZ, SIG_DFL);
  execv(path.c_str(), argv.data());
  std::fprintf(stderr, "%s: cannot start: %s\n", name.c_str(), std::strerror(errno));
  return kProgramNotFound;
}

void ResetConsole() {
  ResetVideoState();
  ResetTeletypeState();
  ResetKeyboardState();
  ResetClosingMessage();
}

int DisplayKind() {
  if (display_kind == 0) {
    const char* forced = std::getenv("BRMK_DISPLAY");
    const std::string_view value = forced == nullptr ? "" : forced;
    if (value == "colour" || value == "color") {
      display_kind = 7;
    } else if (value == "mono") {
      display_kind = 6;
    } else {
      display_kind = Backend().DisplayKind();
    }
  }
  return display_kind;
}

bool IsMonochromeKind(int kind) {
  return kind == 1 || kind == 2 || kind == 4 || kind == 6 || kind == 8;
}

void Present() {
  Backend().Present(Video(), Cursor());
  presented = true;
  presented_at_tick = Clock().Ticks();
}

void PresentAtMostOncePerTick() {
  if (!presented || Clock().Ticks() != presented_at_tick) {
    Present();
  }
}

}  // namespace brmk
