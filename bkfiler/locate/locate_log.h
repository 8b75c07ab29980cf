#pragma once
// BKFILER.LOG, to which every search for files on disk (item B) appends one block of CR LF
// lines:
//   a line of one blank,
//   79 x "─",
//   "<n> files located on mm-dd-yyyy at hh:mm:ss matching `<file spec>'",
//   79 x "─",
//   one line per match: its directory and file name, padded with blanks to 45 columns (a
//   longer host name is written whole).

#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/errors.h"

namespace brmk::bkfiler {

inline constexpr std::size_t kMatchColumns = 45;

// The block of one search, as written.
std::string LogBlock(const std::vector<std::string>& matches, const LocalDateTime& when,
                     std::string_view file_spec);

// Appends `block` to the log file at the host path `host_path` (created when it does not exist
// yet). Returns the file routines' error number.
[[nodiscard]] DosError AppendToLog(const std::string& host_path, std::string_view block);

}  // namespace brmk::bkfiler
