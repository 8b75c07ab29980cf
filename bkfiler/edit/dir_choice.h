#pragma once
// The DIR list of Edit DIR Files: the DIRs of a conference's DIR.LST, then its public and its
// private upload DIR, one column of 19.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bkfiler/dirdata/conference_dirs.h"

namespace brmk::bkfiler {

// The items: the DIR number as four digits and ")   " (or "Pub UL) " and "Prv UL) "), the
// download path in 30 columns, two blanks and the file category in 35.
std::vector<std::string> DirItems(const std::vector<ConferenceDir>& dirs);

inline constexpr std::string_view kDirListTitle = " Select a DIR File ";

// Shows the list under `title`, starting on DIR `current` (from 1; the first when there is no
// such DIR), until Enter or Space chooses a DIR (one that names no DIR file is refused with the
// error tune when `named_only`) or Esc gives up (nothing).
std::optional<ConferenceDir> ChooseDir(const std::vector<ConferenceDir>& dirs, int current,
                                       std::string_view title = kDirListTitle,
                                       bool named_only = false);

}  // namespace brmk::bkfiler
