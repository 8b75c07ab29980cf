#pragma once
// Directory search with DOS wildcard rules, and free disk space.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

namespace brmk {

// Attribute bits of a directory entry and of a search mask.
inline constexpr int kAttrReadOnly = 0x01;
inline constexpr int kAttrHidden = 0x02;  // a name that starts with a dot
inline constexpr int kAttrSystem = 0x04;
inline constexpr int kAttrDirectory = 0x10;
inline constexpr int kAttrArchive = 0x20;

struct FoundFile {
  std::string name;  // as spelled on the host
  int attributes = 0;
  std::int64_t size_bytes = 0;
  int year = 0, month = 0, day = 0;      // local modification date
  int hour = 0, minute = 0, second = 0;  // local modification time
};

// True when `name` matches the DOS wildcard `pattern` (8.3 rules, case-insensitive): "*" ends
// the name or extension part, "?" matches one character or none at the end of a part, and
// "*.*" also matches a name without a dot.
bool MatchesDosWildcard(std::string_view pattern, std::string_view name);

// A find-first/find-next search. Regular files always match; directories and hidden files only
// when the mask asks for them.
class DirSearch {
 public:
  // Starts a search for a DOS path whose last component may hold wildcards. 0 when a file was
  // found (in `found`), 53 when none matches, 76 for a missing directory.
  [[nodiscard]] DosError First(std::string_view dos_pattern, int attribute_mask, FoundFile& found);
  // The next match: 0, or 53 when there are no more.
  [[nodiscard]] DosError Next(FoundFile& found);

 private:
  std::vector<FoundFile> matches_;
  std::size_t next_ = 0;
};

// Free space in bytes on the drive or directory of a DOS path; -1 when it cannot be told.
std::int64_t FreeDiskSpace(std::string_view dos_path);

}  // namespace brmk
