#pragma once
// The help files that ship with the program: the index BRMKSM.ndx (3-byte records: first page
// record, 16-bit, and record count) and the text BRMKSM.hlp (62-byte lines).

#include <cstdint>
#include <string>
#include <vector>

#include "brmksm/help/help_file_format.h"

namespace brmk::brmksm {

// The installed data directory, relative to the directory of the executable (set by the build).
inline constexpr char kInstalledDataDirectory[] = BRMK_DATA_DIR_FROM_BIN "/";

struct HelpFiles {
  std::vector<std::uint8_t> index;  // empty: no help
  std::vector<std::uint8_t> text;
};

// Reads both help files, read-only, from the first of the program directory and the installed
// data directory beside it that holds both. When neither does, help is empty; nothing is
// created.
HelpFiles LoadHelpFiles(const std::string& program_directory);

}  // namespace brmk::brmksm
