/*
 * Works out entry numbers only and touches no editor state; a file without entries gives `current`
 * back.
 */
#include "bkfiler/edit/entry_navigation.h"

#include "console/keys.h"

namespace brmk::bkfiler {

int EntryAfterKey(int key, int current, int count) {
  if (count < 1) {
    return current;
  }
  switch (key) {
    case key::kPgDn:
      return count < 2 ? current : (current >= count ? 1 : current + 1);
    case key::kPgUp:
      return count < 2 ? current : (current <= 1 ? count : current - 1);
    case key::kCtrlPgDn:
      // With 45 entries, 25 leads to 45, but 26 would give 46 and so leads to 1.
      return current + kEntriesPerJump > count ? 1 : current + kEntriesPerJump;
    case key::kCtrlPgUp:
      return current - kEntriesPerJump < 1 ? count : current - kEntriesPerJump;
    case key::kAltT:
      return 1;
    case key::kAltB:
      return count;
    default:
      return current;
  }
}

}  // namespace brmk::bkfiler
