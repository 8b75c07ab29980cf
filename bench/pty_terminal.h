#pragma once
// A pseudo-terminal of 80 x 25 for running the terminal backend in benchmarks: the backend
// writes to the slave side, a reader thread counts what arrives on the master side.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "console/backend.h"

namespace brmk::bench {

class PtyTerminal {
 public:
  PtyTerminal();
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // The terminal backend on the slave side (xterm-256color), or nullptr when none could start.
  std::unique_ptr<ConsoleBackend> MakeBackend();
  // Waits until the terminal has been quiet for a moment; the bytes it received until then.
  std::int64_t SettledBytes();

 private:
  int master_fd_ = -1;
  int slave_fd_ = -1;
  std::atomic<std::int64_t> received_bytes_{0};
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace brmk::bench
