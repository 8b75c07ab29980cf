/*
 * Counts what a terminal backend writes. The backend writes to the slave side while a thread
 * drains the master into an atomic counter, which SettledBytes polls until it stops moving.
 */
#include "bench/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>

#include "console/terminal_device.h"

namespace brmk::bench {

PtyTerminal::PtyTerminal() {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&master_fd_, &slave_fd_, nullptr, nullptr, &size) != 0) {
    return;
  }
  reader_ = std::thread([this] {
    char buffer[4096];
    while (!stop_) {
      pollfd fd = {master_fd_, POLLIN, 0};
      // The 10 ms timeout lets the loop notice stop_ when no output arrives.
      if (poll(&fd, 1, 10) <= 0) {
        continue;
      }
      const ssize_t count = read(master_fd_, buffer, sizeof buffer);
      if (count <= 0) {
        return;
      }
      received_bytes_ += count;
    }
  });
}

PtyTerminal::~PtyTerminal() {
  stop_ = true;
  // Joined before the descriptors close, because the thread still polls master_fd_.
  if (reader_.joinable()) {
    reader_.join();
  }
  if (slave_fd_ >= 0) {
    close(slave_fd_);
  }
  if (master_fd_ >= 0) {
    close(master_fd_);
  }
}

std::unique_ptr<ConsoleBackend> PtyTerminal::MakeBackend() {
  if (slave_fd_ < 0) {
    return nullptr;
  }
  return MakeTerminalBackendOn(slave_fd_, slave_fd_, "xterm-256color");
}

std::int64_t PtyTerminal::SettledBytes() {
  // No count equals -1, so at least one 30 ms pause always passes.
  std::int64_t last = -1;
  for (;;) {
    const std::int64_t now = received_bytes_;
    if (now == last) {
      return now;
    }
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

}  // namespace brmk::bench
