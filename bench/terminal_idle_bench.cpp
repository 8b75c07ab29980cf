// The CPU time the terminal backend spends waiting for a key that does not come: the loop of
// the programs' key wait (present, poll for a key, wait at most one tick) for some seconds.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/pty_terminal.h"
#include "console/console.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);  // this thread: not the pty reader
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

// Usage: bench_terminal_idle [seconds], 10 by default.
int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  brmk::bench::PtyTerminal terminal;
  std::unique_ptr<brmk::ConsoleBackend> backend = terminal.MakeBackend();
  if (backend == nullptr) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  brmk::VideoMemory video{};
  const brmk::CursorState cursor;
  backend->Present(video, cursor);
  terminal.SettledBytes();

  const double cpu_before = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::seconds(seconds);
  long long waits = 0;
  while (std::chrono::steady_clock::now() < end) {
    backend->Present(video, cursor);  // the console presents before every poll
    if (backend->PollKey() == 0) {
      backend->WaitForInput(1);
      ++waits;
    }
  }
  const double cpu = CpuSeconds() - cpu_before;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  backend->Shutdown();

  std::printf("idle key wait for %.1f s (one-tick waits)\n", wall);
  std::printf("  waits:     %lld (%.1f per second)\n", waits, waits / wall);
  std::printf("  CPU time:  %.1f ms (%.3f%% of one core)\n", cpu * 1000, cpu / wall * 100);
  return 0;
}
