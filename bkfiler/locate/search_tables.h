#pragma once
// The tables of one search over the SIG: the DIR.LST files, the DIR files or directories and
// the DLPATH.LST files already searched (1,000 each), so that one named twice is searched once,
// and the matches kept for the log (500). Past a table's capacity the search goes on without
// remembering more, and the table says that it overflowed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brmk::bkfiler {

inline constexpr std::size_t kSeenTableCapacity = 1000;
inline constexpr std::size_t kMatchTableCapacity = 500;

class SeenTable {
 public:
  explicit SeenTable(std::size_t capacity = kSeenTableCapacity) : capacity_(capacity) {}

  // True when `path` was met before in this search (DOS paths: compared without regard to
  // case). Otherwise it is remembered while there is room, and false is returned.
  bool SeenBefore(std::string_view path);
  bool overflowed() const { return overflowed_; }

 private:
  std::size_t capacity_;
  std::vector<std::string> paths_;
  bool overflowed_ = false;
};

// The tables of one search, empty at its start.
struct SearchTables {
  SeenTable dir_lists;
  SeenTable dirs;  // DIR files (C, D) or download directories (B)
  SeenTable download_path_lists;
  std::vector<std::string> matches;  // B: directory and file name, at most 500
  bool matches_overflowed = false;

  // Keeps a match while there is room.
  void AddMatch(std::string match);
  // The status-line text that tells of an overflow; empty when none overflowed.
  std::string OverflowNotice() const;
};

}  // namespace brmk::bkfiler
