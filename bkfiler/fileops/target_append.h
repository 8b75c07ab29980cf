#pragma once
// An entry copied or moved to another DIR is appended to that DIR's file: its bytes unchanged,
// over a trailing end-of-file byte 26, on a line of its own. The target DIR file is neither
// sorted nor backed up here; a missing one is created (without a header).

#include <string_view>

#include "common/errors.h"

namespace brmk::bkfiler {

// Appends `entry_bytes` to the DIR file at `dos_path`: over its last byte when that is 26,
// after a line end when its last line has none, and followed by one when the bytes end
// without it. The entry is synced to the disk before this returns, since the DIR file it came
// from is rewritten without it next. A failed write or sync cuts the file back to where the
// entry began. Returns the file routines' error number.
[[nodiscard]] DosError AppendToDirFile(std::string_view dos_path, std::string_view entry_bytes);

}  // namespace brmk::bkfiler
