#pragma once
// Where the moving keys of the DIR file editor lead, from entry `current` of `count`:
//   PgDn, PgUp       the next and the previous entry, round (with 2 entries or more)
//   Ctrl-PgDn        20 on; past the last to entry 1
//   Ctrl-PgUp        20 back; before entry 1 to the last
//   Alt-T, Alt-B     the first and the last entry

namespace brmk::bkfiler {

inline constexpr int kEntriesPerJump = 20;

// The entry `key` leads to; `current` when it leads nowhere else (or is no moving key).
int EntryAfterKey(int key, int current, int count);

}  // namespace brmk::bkfiler
