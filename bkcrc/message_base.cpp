#include "bkcrc/message_base.h"

#include <algorithm>
#include <cstring>

#include "bkcrc/crc32.h"
#include "common/errors.h"

namespace brmk {

namespace {

// Reads at this size; large reads keep the system-call cost per byte near that of a plain copy.
constexpr std::size_t kReadBytes = 256 * 1024;

// A read-ahead window over an open file.
class BlockReader {
 public:
  explicit BlockReader(FileHandle handle) : handle_(handle), buffer_(kReadBytes) {}

  // Makes `count` bytes available at Data() when the file still holds them; returns how many
  // bytes are available (fewer than `count` only at the end of the file).
  // Pre: count <= kReadBytes.
  std::size_t Ensure(std::size_t count) {
    if (end_ - start_ >= count || at_end_) {
      return end_ - start_;
    }
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
    while (end_ < count && !at_end_) {
      std::size_t bytes_read = 0;
      const int error =
          ReadBytes(handle_, buffer_.data() + end_, buffer_.size() - end_, &bytes_read);
      end_ += bytes_read;
      // A short read is legal before the end; the end shows as a read that delivers nothing.
      if (bytes_read == 0 || (error != kOk && error != kInputPastEnd)) {
        at_end_ = true;
      }
    }
    return end_ - start_;
  }
  const std::uint8_t* Data() const { return buffer_.data() + start_; }
  void Consume(std::size_t count) { start_ += count; }

 private:
  FileHandle handle_;
  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
};

}  // namespace

void ScanMessageBase(FileHandle handle, std::vector<std::uint32_t>& crcs) {
  if (SeekFile(handle, kMessageBlockBytes) != kOk) {
    return;
  }
  BlockReader reader(handle);
  std::vector<std::uint8_t> padded_body;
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
      padded_body.assign(wanted, ' ');
      std::memcpy(padded_body.data(), reader.Data(), available);
      crcs.push_back(Crc32(padded_body.data(), wanted));
      reader.Consume(available);
    }
  }
}

}  // namespace brmk
