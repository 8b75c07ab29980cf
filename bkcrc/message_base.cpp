#include "bkcrc/message_base.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "bkcrc/crc32.h"

namespace brmk::bkcrc {

namespace {

constexpr std::size_t kPageBytes = 4096;

// The bytes of a file read into the scan buffer, a window that moves along the file.
class BlockReader {
 public:
  // Pre: `handle` is open and positioned at the start of the file.
  BlockReader(FileHandle handle, ScanBuffer& buffer) : handle_(handle), buffer_(buffer.bytes()) {}

  // Makes `count` bytes available at Data() when the file still holds them; returns how many
  // bytes are available (fewer than `count` only at the end of the file or after a failed
  // read). Pre: count <= kScanReadBytes.
  std::size_t Ensure(std::size_t count) {
    if (end_ - start_ >= count || at_end_) {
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
      const DosError error =
          ReadBytes(handle_, buffer_ + end_, ScanBuffer::kBytes - end_, &bytes_read);
      end_ += bytes_read;
      // A short read is legal before the end; the end shows as a read that delivers nothing.
      if (error != kOk && error != kInputPastEnd) {
        error_ = error;
        at_end_ = true;
      } else if (bytes_read == 0) {
        at_end_ = true;
      }
    }
    return end_ - start_;
  }
  const std::uint8_t* Data() const { return buffer_ + start_; }
  void Consume(std::size_t count) { start_ += count; }
  DosError error() const { return error_; }

 private:
  FileHandle handle_;
  std::uint8_t* buffer_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  DosError error_ = kOk;
};

void ScanBlocks(BlockReader& reader, CrcSink& sink) {
  reader.Consume(std::min(reader.Ensure(kMessageBlockBytes), kMessageBlockBytes));  // file header
  while (reader.Ensure(1) > 0 && reader.Data()[0] != kEndOfFileMark) {
    const std::size_t header_bytes =
        std::min(reader.Ensure(kMessageBlockBytes), kMessageBlockBytes);
    // A failed read is not the end of the file: what it did not deliver is not known as blanks.
    if (header_bytes < kMessageBlockBytes && reader.error() != kOk) {
      return;
    }
    const std::int64_t blocks =
        header_bytes > kBlockCountOffset ? reader.Data()[kBlockCountOffset] : 0;
    reader.Consume(header_bytes);
    const std::int64_t body_bytes = (blocks - 1) * static_cast<std::int64_t>(kMessageBlockBytes);
    if (body_bytes < 1 || body_bytes > kMaxBodyBytes) {
      return;
    }
    const auto wanted = static_cast<std::size_t>(body_bytes);
    const std::size_t available = reader.Ensure(wanted);
    if (available < wanted && reader.error() != kOk) {
      return;
    }
    if (available >= wanted) {
      sink.Add(Crc32(reader.Data(), wanted));
      reader.Consume(wanted);
    } else {
      // Cut short by the end of the file: the missing bytes count as blanks.
      std::vector<std::uint8_t> padded_body(wanted, ' ');
      std::memcpy(padded_body.data(), reader.Data(), available);
      sink.Add(Crc32(padded_body.data(), wanted));
      reader.Consume(available);
    }
  }
}

}  // namespace

ScanBuffer::ScanBuffer()
    : bytes_(static_cast<std::uint8_t*>(::operator new[](kBytes, std::align_val_t{kPageBytes}))) {}

ScanBuffer::~ScanBuffer() {
  ::operator delete[](bytes_, std::align_val_t{kPageBytes});
}

DosError ScanMessageBase(FileHandle handle, ScanBuffer& buffer, CrcSink& sink) {
  if (DosError error = SeekFile(handle, 0); error != kOk) {
    return error;
  }
  BlockReader reader(handle, buffer);
  ScanBlocks(reader, sink);
  return reader.error();
}

}  // namespace brmk::bkcrc
