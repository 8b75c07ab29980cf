#include "bkcrc/message_base.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "bkcrc/crc32.h"
#include "common/errors.h"

namespace brmk {

namespace {

// Reads at this size when the file cannot be mapped.
constexpr std::size_t kReadBytes = 256 * 1024;
constexpr std::size_t kPageBytes = 4096;
constexpr std::size_t kBufferBytes = kPageBytes + kReadBytes;

// The bytes of a file in one of two ways: mapped into memory whole (no copy at all), or read
// into a window that moves along the file.
class BlockReader {
 public:
  explicit BlockReader(const MappedBase& mapped) : mapped_(mapped.data()), end_(mapped.size()) {}
  // Pre: `handle` is open and positioned at the start of the file.
  explicit BlockReader(FileHandle handle)
      : handle_(handle),
        buffer_(static_cast<std::uint8_t*>(
            ::operator new[](kBufferBytes, std::align_val_t{kPageBytes}))) {}
  ~BlockReader() {
    if (buffer_ != nullptr) {
      ::operator delete[](buffer_, std::align_val_t{kPageBytes});
    }
  }
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // Makes `count` bytes available at Data() when the file still holds them; returns how many
  // bytes are available (fewer than `count` only at the end of the file).
  // Pre: count <= kReadBytes.
  std::size_t Ensure(std::size_t count) {
    if (end_ - start_ >= count || at_end_ || mapped_ != nullptr) {
      return end_ - start_;
    }
    // Every byte sits at the same offset within a page of the buffer as within a page of the
    // file, so that each read after the first starts on a page boundary of both: the kernel's
    // copy out of the page cache runs several times slower into a destination not so aligned.
    const std::size_t kept = end_ - start_;
    const std::size_t new_start = start_ % kPageBytes;
    std::memmove(buffer_ + new_start, buffer_ + start_, kept);
    start_ = new_start;
    end_ = new_start + kept;
    while (end_ - start_ < count && !at_end_) {
      std::size_t bytes_read = 0;
      const int error = ReadBytes(handle_, buffer_ + end_, kBufferBytes - end_, &bytes_read);
      end_ += bytes_read;
      // A short read is legal before the end; the end shows as a read that delivers nothing.
      if (bytes_read == 0 || (error != kOk && error != kInputPastEnd)) {
        at_end_ = true;
      }
    }
    return end_ - start_;
  }
  const std::uint8_t* Data() const { return (mapped_ != nullptr ? mapped_ : buffer_) + start_; }
  void Consume(std::size_t count) { start_ += count; }

 private:
  const std::uint8_t* mapped_ = nullptr;
  FileHandle handle_ = kNoHandle;
  std::uint8_t* buffer_ = nullptr;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
};

// The message loop. `padded_body` is the caller's, so that this function holds no object with a
// destructor (a bus error in a mapped file jumps out of it, see ScanMapped).
void ScanBlocks(BlockReader& reader, std::vector<std::uint32_t>& crcs,
                std::vector<std::uint8_t>& padded_body) {
  reader.Consume(std::min(reader.Ensure(kMessageBlockBytes), kMessageBlockBytes));  // file header
  while (reader.Ensure(1) > 0 && reader.Data()[0] != kEndOfFileMark) {
    const std::size_t header_bytes =
        std::min(reader.Ensure(kMessageBlockBytes), kMessageBlockBytes);
    const std::int64_t blocks =
        header_bytes > kBlockCountOffset ? reader.Data()[kBlockCountOffset] : 0;
    reader.Consume(header_bytes);
    const std::int64_t body_bytes = (blocks - 1) * static_cast<std::int64_t>(kMessageBlockBytes);
    if (body_bytes < 1 || body_bytes > kMaxBodyBytes) {
      return;
    }
    const std::size_t wanted = static_cast<std::size_t>(body_bytes);
    const std::size_t available = reader.Ensure(wanted);
    if (available >= wanted) {
      crcs.push_back(Crc32(reader.Data(), wanted));
      reader.Consume(wanted);
    } else {
      // Cut short by the end of the file: the missing bytes count as blanks.
      padded_body.assign(wanted, ' ');
      std::memcpy(padded_body.data(), reader.Data(), available);
      crcs.push_back(Crc32(padded_body.data(), wanted));
      reader.Consume(available);
    }
  }
}

// Where a bus error in a mapped file goes while ScanMapped runs (null otherwise).
sigjmp_buf* bus_error_jump = nullptr;

void OnBusError(int signal_number) {
  if (bus_error_jump != nullptr) {
    siglongjmp(*bus_error_jump, 1);
  }
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

MappedBase::MappedBase(FileHandle handle) {
  const int fd = HostDescriptor(handle);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    return;
  }
  if (status.st_size <= static_cast<off_t>(kMessageBlockBytes)) {
    mappable_ = true;  // nothing beyond the file header: an empty mapping serves
    return;
  }
  void* address = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                       MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (address == MAP_FAILED) {
    return;
  }
  mappable_ = true;
  data_ = static_cast<const std::uint8_t*>(address);
  size_ = static_cast<std::size_t>(status.st_size);
}

MappedBase::~MappedBase() {
  if (data_ != nullptr) {
    munmap(const_cast<std::uint8_t*>(data_), size_);
  }
}

void ScanMapped(const MappedBase& mapped, std::vector<std::uint32_t>& crcs) {
  if (mapped.data() == nullptr) {
    return;
  }
  BlockReader reader(mapped);
  std::vector<std::uint8_t> padded_body;
  // A file cut shorter by another program while it is mapped raises a bus error on the first
  // access beyond its new end; the scan then ends there, as at the end of the file.
  struct sigaction action = {};
  struct sigaction previous = {};
  action.sa_handler = OnBusError;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previous);
  sigjmp_buf jump;
  if (sigsetjmp(jump, 1) == 0) {
    bus_error_jump = &jump;
    ScanBlocks(reader, crcs, padded_body);
  }
  bus_error_jump = nullptr;
  sigaction(SIGBUS, &previous, nullptr);
}

void ScanRead(FileHandle handle, std::vector<std::uint32_t>& crcs) {
  if (SeekFile(handle, 0) != kOk) {
    return;
  }
  BlockReader reader(handle);
  std::vector<std::uint8_t> padded_body;
  ScanBlocks(reader, crcs, padded_body);
}

void ScanMessageBase(FileHandle handle, std::vector<std::uint32_t>& crcs) {
  const MappedBase mapped(handle);
  if (mapped.mappable()) {
    ScanMapped(mapped, crcs);
  } else {
    ScanRead(handle, crcs);
  }
}

}  // namespace brmk
