#include "common/file_mapping.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "common/errors.h"

namespace brmk {

namespace {

// Where a bus error goes while ReadMappedBytes runs its body on this thread (null otherwise).
// Reads may run on several threads at once: each jumps back to its own call, and the handler
// stays installed while any of them runs.
thread_local sigjmp_buf* bus_error_jump = nullptr;
std::mutex handler_lock;
int reads_running = 0;
struct sigaction handler_before {};

void OnBusError(int signal_number) {
  if (bus_error_jump != nullptr) {
    siglongjmp(*bus_error_jump, 1);
  }
  // A bus error outside a read of a mapping is a fault of its own: end as it would have.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

FileMapping::~FileMapping() {
  if (pages_ != nullptr) {
    munmap(pages_, pages_bytes_);
  }
}

DosError FileMapping::Map(FileHandle handle, std::int64_t offset, std::int64_t length_bytes) {
  if (DosError fault = TakeInjectedFault("map")) {
    return SetLastFileError(fault);
  }
  const int fd = HostDescriptor(handle);
  if (fd < 0) {
    return SetLastFileError(kBadFileHandle);
  }
  const auto page_bytes = static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
  const std::int64_t page_offset = offset / page_bytes * page_bytes;
  const auto bytes = static_cast<std::size_t>(offset - page_offset + length_bytes);
  void* pages = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, page_offset);
  if (pages == MAP_FAILED) {
    return SetLastFileError(ErrorFromErrno(errno));
  }
  pages_ = pages;
  pages_bytes_ = bytes;
  data_ = static_cast<const std::uint8_t*>(pages) + (offset - page_offset);
  return SetLastFileError(kOk);
}

DosError ReadMappedBytes(void (*body)(void* context), void* context) {
  {
    const std::lock_guard<std::mutex> hold(handler_lock);
    if (reads_running++ == 0) {
      struct sigaction action = {};
      action.sa_handler = OnBusError;
      sigemptyset(&action.sa_mask);
      sigaction(SIGBUS, &action, &handler_before);
    }
  }
  sigjmp_buf jump;
  DosError error = kOk;
  if (sigsetjmp(jump, 1) == 0) {
    bus_error_jump = &jump;
    body(context);
  } else {
    error = kInputPastEnd;
  }
  bus_error_jump = nullptr;
  const std::lock_guard<std::mutex> hold(handler_lock);
  if (--reads_running == 0) {
    sigaction(SIGBUS, &handler_before, nullptr);
  }
  return error;
}

}  // namespace brmk
