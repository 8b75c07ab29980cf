// What the terminal backend writes to the terminal: bytes for a first full screen, for a
// present in which every cell changed, for one changed row and for one changed cell, and the
// CPU time of a one-cell present.

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>

#include "bench/pty_terminal.h"
#include "console/console.h"

namespace {

using brmk::VideoMemory;

// User plus system time of the calling thread; the microsecond parts are divided by 1e6 and added
// to the whole seconds.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);  // this thread: not the pty reader
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A screen like the programs draw: text in a few attributes, with box lines.
VideoMemory SampleScreen(int variant) {
  VideoMemory video;
  for (int cell = 0; cell < brmk::kScreenRows * brmk::kScreenColumns; ++cell) {
    const int row = cell / brmk::kScreenColumns;
    const int column = cell % brmk::kScreenColumns;
    // Shifting by the variant changes each letter: cell 80 gives 80 % 26 = 2, so 'C' for variant 0
    // and 'D' for variant 1.
    int character = 'A' + (cell + variant) % 26;
    if (row == 0 || row == brmk::kScreenRows - 1) {
      character = 0xCD;  // double line
    }
    // A cell is two bytes, the character at the even offset and its attribute after it: cell 81
    // uses bytes 162 and 163.
    video[cell * 2] = static_cast<std::uint8_t>(character);
    // The XOR belongs to the right half only: 0x4E for variant 0, 0x4F for variant 1. The left
    // half keeps 0x1F.
    video[cell * 2 + 1] = static_cast<std::uint8_t>(column < 40 ? 0x1F : 0x4E ^ (variant & 1));
  }
  return video;
}

}  // namespace

int main() {
  // Declared before the backend, so it is destroyed after it and the slave side is still open
  // while the backend is torn down.
  brmk::bench::PtyTerminal terminal;
  std::unique_ptr<brmk::ConsoleBackend> backend = terminal.MakeBackend();
  if (backend == nullptr) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  brmk::CursorState cursor;
  // SettledBytes returns a running total, so each step's cost is its total minus the previous one.
  // The steps must therefore keep their order, with a settled count after each present.
  const std::int64_t start = terminal.SettledBytes();

  VideoMemory video = SampleScreen(0);
  backend->Present(video, cursor);
  const std::int64_t first = terminal.SettledBytes();

  video = SampleScreen(1);
  backend->Present(video, cursor);
  const std::int64_t all_changed = terminal.SettledBytes();

  for (int column = 0; column < brmk::kScreenColumns; ++column) {
    // Only the character bytes of row 10 change. The row held capitals, so a lower-case 'x'
    // differs in each column.
    video[(10 * brmk::kScreenColumns + column) * 2] = 'x';
  }
  backend->Present(video, cursor);
  const std::int64_t row_changed = terminal.SettledBytes();

  video[(12 * brmk::kScreenColumns + 40) * 2] = '#';
  backend->Present(video, cursor);
  const std::int64_t cell_changed = terminal.SettledBytes();

  backend->Present(video, cursor);
  const std::int64_t unchanged = terminal.SettledBytes();

  constexpr int kPresents = 2000;
  const double cpu_before = CpuSeconds();
  for (int i = 0; i < kPresents; ++i) {
    // The digit differs from the one before it, and the first '0' replaces '#', so each present
    // has exactly one changed cell.
    video[(12 * brmk::kScreenColumns + 40) * 2] = static_cast<std::uint8_t>('0' + i % 10);
    backend->Present(video, cursor);
  }
  const double cpu_per_present_us = (CpuSeconds() - cpu_before) / kPresents * 1e6;
  backend->Shutdown();

  std::printf("terminal output (xterm-256color, 80x25)\n");
  std::printf("  start-up:                 %8lld bytes\n", static_cast<long long>(start));
  std::printf("  first screen:             %8lld bytes\n", static_cast<long long>(first - start));
  std::printf("  every cell changed:       %8lld bytes\n",
              static_cast<long long>(all_changed - first));
  std::printf("  one row changed:          %8lld bytes\n",
              static_cast<long long>(row_changed - all_changed));
  std::printf("  one cell changed:         %8lld bytes\n",
              static_cast<long long>(cell_changed - row_changed));
  std::printf("  nothing changed:          %8lld bytes\n",
              static_cast<long long>(unchanged - cell_changed));
  std::printf("  CPU per one-cell present: %8.1f us\n", cpu_per_present_us);
  return 0;
}
