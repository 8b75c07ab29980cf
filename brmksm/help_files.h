#pragma once
// The help files that ship with the program: the index BRMKSM.ndx (3-byte records: first page
// record, 16-bit, and record count) and the text BRMKSM.hlp (62-byte lines).

#include <cstdint>
#include <string>
#include <vector>

namespace brmk::brmksm {

inline constexpr char kHelpIndexName[] = "BRMKSM.ndx";
inline constexpr char kHelpTextName[] = "BRMKSM.hlp";
// The installed data directory, relative to the directory of the executable.
inline constexpr char kInstalledDataDirectory[] = "../share/brmk/";

struct HelpFiles {
  std::vector<std::uint8_t> index;  // empty: no help
  std::vector<std::uint8_t> text;
};

// Reads both help files, read-only, from the first of the program directory and the installed
// data directory beside it that holds both. When neither does, help is empty; nothing is
// created.
HelpFiles LoadHelpFiles(const std::string& program_directory);

}  // namespace brmk::brmksm
