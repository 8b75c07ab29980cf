#pragma once
// Message-base files: 128-byte blocks. Block 0 is the file header; then each message is a
// header block whose byte 9 is n, the number of blocks the message occupies (header included),
// followed by its body of n - 1 blocks.

#include <cstddef>
#include <cstdint>

#include "common/errors.h"
#include "common/files.h"

namespace brmk::bkcrc {

inline constexpr std::size_t kMessageBlockBytes = 128;
inline constexpr std::size_t kBlockCountOffset = 9;
// Bodies above this size (n >= 158) end the scan of a file.
inline constexpr std::int64_t kMaxBodyBytes = 20000;
inline constexpr std::uint8_t kEndOfFileMark = 0x1A;

// The memory that message bases are read through: one block of kScanReadBytes (and a page to
// keep the reads aligned), kept for a whole run, so that memory stays the same whatever the
// size of a base.
inline constexpr std::size_t kScanReadBytes = 256 * 1024;
class ScanBuffer {
 public:
  ScanBuffer();
  ~ScanBuffer();
  ScanBuffer(const ScanBuffer&) = delete;
  ScanBuffer& operator=(const ScanBuffer&) = delete;

  std::uint8_t* bytes() const { return bytes_; }  // page-aligned
  static constexpr std::size_t kBytes = kScanReadBytes + 4096;

 private:
  std::uint8_t* bytes_;
};

// Where a scan puts the CRC-32 of each message body, in file order.
class CrcSink {
 public:
  virtual ~CrcSink() = default;
  virtual void Add(std::uint32_t crc) = 0;
};

// Gives `sink` the CRC-32 of every message body of an open message base, in file order. The
// scan starts at byte 128 and ends at the end of the file, at a header block that begins with
// Ctrl-Z, or at a message of n <= 1 or n >= 158 blocks. A body cut short by the end of the file
// counts its missing bytes as blanks; a header cut short before its block count ends the scan.
// Returns 0, or the error number of a read that failed: the scan ended there, and the messages
// read whole before it were given.
// Pre: `handle` is open for reading (at any position).
DosError ScanMessageBase(FileHandle handle, ScanBuffer& buffer, CrcSink& sink);

}  // namespace brmk::bkcrc
