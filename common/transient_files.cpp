#include "common/transient_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace brmk {

namespace {

constexpr std::size_t kPathBytes = 4096;

// A slot is claimed by one thread (work files are made on several threads at once) and
// published with `ready` once its path is complete, so that a signal arriving at any moment sees
// either no path or a whole one.
struct Slot {
  std::atomic<bool> claimed{false};
  std::atomic<bool> ready{false};
  char path[kPathBytes] = {};
};

std::array<Slot, kTransientFileSlots> slots;

}  // namespace

int RegisterTransientFile(std::string_view host_path) {
  if (host_path.empty() || host_path.size() >= kPathBytes) {
    return -1;
  }
  for (int i = 0; i < kTransientFileSlots; ++i) {
    Slot& slot = slots[static_cast<std::size_t>(i)];
    bool expected = false;
    if (!slot.claimed.compare_exchange_strong(expected, true)) {
      continue;
    }
    std::memcpy(slot.path, host_path.data(), host_path.size());
    slot.path[host_path.size()] = '\0';
    slot.ready.store(true, std::memory_order_release);
    return i;
  }
  return -1;
}

void UnregisterTransientFile(int slot_number) {
  if (slot_number < 0 || slot_number >= kTransientFileSlots) {
    return;
  }
  Slot& slot = slots[static_cast<std::size_t>(slot_number)];
  slot.ready.store(false, std::memory_order_release);
  slot.claimed.store(false, std::memory_order_release);
}

void RemoveTransientFilesNow() {
  for (Slot& slot : slots) {
    if (slot.ready.load(std::memory_order_acquire)) {
      ::unlink(slot.path);
      slot.ready.store(false, std::memory_order_release);
      slot.claimed.store(false, std::memory_order_release);
    }
  }
}

int TransientFileCount() {
  int count = 0;
  for (const Slot& slot : slots) {
    count += slot.ready.load(std::memory_order_acquire) ? 1 : 0;
  }
  return count;
}

}  // namespace brmk
