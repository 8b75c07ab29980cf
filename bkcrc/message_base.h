#pragma once
// Message-base files: 128-byte blocks. Block 0 is the file header; then each message is a
// header block whose byte 9 is n, the number of blocks the message occupies (header included),
// followed by its body of n - 1 blocks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/files.h"

namespace brmk {

inline constexpr std::size_t kMessageBlockBytes = 128;
inline constexpr std::size_t kBlockCountOffset = 9;
// Bodies above this size (n >= 158) end the scan of a file.
inline constexpr std::int64_t kMaxBodyBytes = 20000;
inline constexpr std::uint8_t kEndOfFileMark = 0x1A;

// A message base mapped into memory whole, for reading without a copy. A file that is not
// mappable (not a regular file, or on a file system without mappings) is read with ScanRead.
class MappedBase {
 public:
  // Pre: `handle` is open for reading.
  explicit MappedBase(FileHandle handle);
  ~MappedBase();
  MappedBase(const MappedBase&) = delete;
  MappedBase& operator=(const MappedBase&) = delete;

  bool mappable() const { return mappable_; }
  // The file's bytes (null when mapping failed or the file holds no more than its header).
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  bool mappable_ = false;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// The scan of ScanMessageBase (below) over a mapped file. Should the file be cut shorter by another
// program meanwhile, the scan ends at its new end.
void ScanMapped(const MappedBase& mapped, std::vector<std::uint32_t>& crcs);

// The same scan reading the file in large blocks. Pre: `handle` is open for reading.
void ScanRead(FileHandle handle, std::vector<std::uint32_t>& crcs);

// Appends the CRC-32 of every message body of an open message base to `crcs`, in file order.
// The scan starts at byte 128 and ends at the end of the file, at a header block that begins with
// Ctrl-Z, or at a message of n <= 1 or n >= 158 blocks. A body cut short by the end of the file
// counts its missing bytes as blanks; a header cut short before its block count ends the scan.
// A read error ends the scan as the end of the file does. The file is mapped into memory when
// it can be, and read in large blocks otherwise.
// Pre: `handle` is open for reading (at any position).
void ScanMessageBase(FileHandle handle, std::vector<std::uint32_t>& crcs);

}  // namespace brmk
