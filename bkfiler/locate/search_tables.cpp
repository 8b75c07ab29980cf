/*
 * Remembers what one search has visited and found in tables of fixed capacity; a full table drops
 * the newcomer and raises a flag, from which the closing notice is made.
 */
#include "bkfiler/locate/search_tables.h"

#include <algorithm>

#include "common/text.h"

namespace brmk::bkfiler {

bool SeenTable::SeenBefore(std::string_view path) {
  // Case and trailing blanks are levelled, so "c:\a.lst " and "C:\A.LST" count as one path.
  const std::string key = ToUpperAscii(TrimRight(path));
  if (std::find(paths_.begin(), paths_.end(), key) != paths_.end()) {
    return true;
  }
  if (paths_.size() < capacity_) {
    paths_.push_back(key);
  } else {
    // A path that found no room is taken as new each time it comes.
    overflowed_ = true;
  }
  return false;
}

void SearchTables::AddMatch(std::string match) {
  if (matches.size() < kMatchTableCapacity) {
    matches.push_back(std::move(match));
  } else {
    // Only match 501 sets this; exactly 500 raise no notice.
    matches_overflowed = true;
  }
}

std::string SearchTables::OverflowNotice() const {
  // One notice at most is given, and lost matches come before missed duplicates.
  if (matches_overflowed) {
    return " More than 500 matches: only the first 500 are written to the log ";
  }
  if (dir_lists.overflowed() || dirs.overflowed() || download_path_lists.overflowed()) {
    return " Over 1,000 lists or directories: later duplicates were not looked for ";
  }
  return "";
}

}  // namespace brmk::bkfiler
