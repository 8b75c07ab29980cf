#pragma once
// Record locks: non-blocking byte-range locks on an open file. They conflict with the classic
// POSIX record locks that other processes (BBS nodes under a DOS emulator) hold on the same
// file. A conflict gives 85.

#include <cstdint>

#include "common/files.h"

namespace brmk {

[[nodiscard]] DosError LockRange(FileHandle handle, std::int64_t offset, std::int64_t length_bytes);
[[nodiscard]] DosError UnlockRange(FileHandle handle, std::int64_t offset,
                                   std::int64_t length_bytes);

}  // namespace brmk
