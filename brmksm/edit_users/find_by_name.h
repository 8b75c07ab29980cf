#pragma once
// Finding a user by name through the user index files: one file per first letter, the index
// directory prefix (SRCONFIG line 135) + "QXPNDX." + the letter, of 27-byte entries (a 16-bit
// USERS record number, 0 for an empty entry, and the 25-character name).

#include <string>
#include <string_view>

namespace brmk::brmksm {

inline constexpr int kIndexEntryBytes = 27;

// The index file of a capital letter.
std::string UserIndexPath(char letter);

// What a lookup found.
struct NameLookup {
  bool found = false;
  // Entries with a record number below 0 or above the record count were passed over: the index
  // files belong to another state of USERS.
  bool stale_entries = false;
};

// The notice for stale entries.
inline constexpr std::string_view kIndexOutOfDate =
    "Index files out of date: rebuild them with [B] Create User Index Files";

// Looks `text` up in the index file of its first letter, from the entry after
// UserSearch().index_position (from the first one when that is 0). Every entry read with a
// record number from 0 to the record count makes that number the current record; an entry
// outside that range is passed over as one whose name does not match. Found on a match (an
// entry with a record number above 0 whose name contains the text, trailing blanks removed):
// the current record is the entry's and the index position the entry's number. A text that does
// not start with a letter A-Z or holds two blanks in a row is never found (and no file is opened
// for it). A missing index file is created empty.
NameLookup FindByName(std::string_view text);

}  // namespace brmk::brmksm
