#pragma once
// F6 and F7 in the DIR file editor: a text searched for in the DIR file without regard to case,
// in blocks of 14,336 bytes, from the first entry (F6, which asks for the text) or from the
// entry after the one shown (F7, the last text again).

#include <cstdint>
#include <optional>
#include <string_view>

#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/edit/entry_editor.h"

namespace brmk::bkfiler {

inline constexpr std::int64_t kSearchBlockBytes = 14'336;

// The entry that holds the first match of `upper_text` (upper case) in the DIR file from
// position `start` (from 1) on. The file is read in blocks of kSearchBlockBytes, each
// upper-cased and searched on its own (a match across two blocks is not found), up to the block
// that reaches the loaded length. A match in bytes that no entry holds any more (the old text
// of an edited entry) is passed over.
std::optional<int> FindEntryWithText(const DirFile& dir, std::int64_t start,
                                     std::string_view upper_text);

// F6 (`ask`) or F7: the entry to go to, or the stay; " Text not Located! " when there is none.
KeyResult SearchText(EntryEditor& editor, bool ask);

}  // namespace brmk::bkfiler
