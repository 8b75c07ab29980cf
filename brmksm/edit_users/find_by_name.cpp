/*
 * Reads one letter's index file entry by entry and stops at the first matching name after the
 * stored index position. The result travels partly through shared state: the record number goes to
 * Program(), the position to UserSearch(). A caller that wants a fresh lookup therefore sets the
 * position to 0 first, while repeated calls step on to later matches.
 */
#include "brmksm/edit_users/find_by_name.h"

#include <array>
#include <cstdint>

#include "brmksm/edit_users/edit_users_state.h"
#include "brmksm/program/program_state.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"

namespace brmk::brmksm {

std::string UserIndexPath(char letter) {
  return Program().config.index_prefix + "QXPNDX." + letter;
}

NameLookup FindByName(std::string_view typed) {
  NameLookup lookup;
  if (typed.empty() || typed[0] < 'A' || typed[0] > 'Z' ||
      typed.find("  ") != std::string_view::npos) {
    return lookup;
  }
  const std::string text = TrimRight(typed);
  const std::string path = UserIndexPath(typed[0]);
  FileHandle file = kNoHandle;
  const int opened = OpenOrCreateFile(path, file);
  if (opened != kOk) {
    return lookup;
  }
  std::int64_t length_bytes = 0;
  if (FileLength(file, length_bytes) != kOk) {
    CloseIgnoringError(file);  // only read
    return lookup;
  }
  // The division drops an incomplete entry at the end: 60 bytes count as 2 entries.
  const std::int64_t entries = length_bytes / kIndexEntryBytes;
  ProgramState& state = Program();
  UserSearchState& search = UserSearch();
  // Entries count from 1, so position 0 starts at the first entry and a match in entry 4 resumes
  // at 5.
  for (std::int64_t entry = search.index_position + 1; entry <= entries; ++entry) {
    std::array<std::uint8_t, kIndexEntryBytes> bytes{};
    if (ReadRecord(file, entry, bytes.size(), bytes.data()) != kOk) {
      break;
    }
    const std::int16_t record = GetInt16(bytes.data());
    if (record < 0 || record > state.user_files.record_count) {
      lookup.stale_entries = true;
      continue;
    }
    // Set before the name is compared, so a lookup without a match leaves the last in-range number
    // here, possibly 0 from an empty entry.
    state.current_record = record;
    const std::string name(bytes.begin() + 2, bytes.end());
    if (record > 0 && name.find(text) != std::string::npos) {
      search.index_position = static_cast<std::int32_t>(entry);
      lookup.found = true;
      break;
    }
  }
  CloseIgnoringError(file);  // only read
  return lookup;
}

}  // namespace brmk::brmksm
