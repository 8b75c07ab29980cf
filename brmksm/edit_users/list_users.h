#pragma once
// The user listing: every user of USERS, 15 to a page, with a selection bar.

#include <cstdint>

namespace brmk::brmksm {

inline constexpr int kListColourImage = 1;
inline constexpr int kListMonoImage = 2;
inline constexpr int kListLinesPerPage = 15;

// Shows the listing (image 1 or 2). Up and Down move the bar, Enter selects the user under it
// (which becomes the current record), Esc, Space and Ctrl+K leave without a selection; any other
// key shows the next page (PgUp the page starting 30 records before the end of this one),
// except PgDn on the last page and PgUp on the first. Returns the selected record, or 0.
std::int32_t ListUsers();

}  // namespace brmk::brmksm
