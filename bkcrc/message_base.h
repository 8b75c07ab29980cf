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

// Appends the CRC-32 of every message body of an open message base to `crcs`, in file order.
// The scan starts at byte 128 and ends at the end of the file, at a header block that begins with
// Ctrl-Z, or at a message of n <= 1 or n >= 158 blocks. A body cut short by the end of the file
// counts its missing bytes as blanks; a header cut short before its block count ends the scan.
// A read error ends the scan as the end of the file does. The file is read in large blocks.
// Pre: `handle` is open for reading.
void ScanMessageBase(FileHandle handle, std::vector<std::uint32_t>& crcs);

}  // namespace brmk
