// A test program started by the hand-over. It prints BRMK_TYPEAHEAD as it found it, whether it
// started with SIGXFSZ ignored, whether the variable is still set after StartConsole, its
// arguments and the keys waiting for it; then it draws "PROBE" and ends, or with the argument
// "wait" waits for a key first.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"

int main(int argc, char** argv) {
  const char* type_ahead = std::getenv("BRMK_TYPEAHEAD");
  std::printf("typeahead=%s\n", type_ahead == nullptr ? "(unset)" : type_ahead);
  struct sigaction file_size_signal {};
  sigaction(SIGXFSZ, nullptr, &file_size_signal);
  std::printf("xfsz=%s\n", file_size_signal.sa_handler == SIG_IGN ? "ignored" : "default");
  brmk::StartConsole();
  std::printf("after start=%s\n", std::getenv("BRMK_TYPEAHEAD") == nullptr ? "(unset)" : "set");
  std::string args;
  for (int i = 1; i < argc; ++i) {
    args += std::string(i > 1 ? " " : "") + argv[i];
  }
  std::printf("args=%s\nkeys=", args.c_str());
  for (int key = brmk::GetKey(); key != 0; key = brmk::GetKey()) {
    std::printf("%d ", key);
  }
  std::printf("\n");
  brmk::PrintAt("PROBE", 1, 1, 0x4E);
  if (args == "wait") {
    brmk::WaitKey();
  }
  return brmk::FinishConsole(0);
}
