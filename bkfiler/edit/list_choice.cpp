/*
 * Runs a pick list until an item is accepted or Esc is pressed; the caller's test decides whether
 * an item may be chosen.
 */
#include "bkfiler/edit/list_choice.h"

#include "bkfiler/screen/list_frame.h"
#include "console/console.h"

namespace brmk::bkfiler {

std::optional<int> ChooseFromList(const std::vector<std::string>& items, PickListShape shape,
                                  const PickListLook& look, int current,
                                  const std::function<bool(int)>& acceptable) {
  ShowListKeys("  ESC=Abort   ENTER/SPACE=Select   \x18\x19\x1A\x1B PgUp/PgDn/TAB=Browse  ");
  // Made once, outside the loop, so the same list goes on after a refused item.
  PickList list(static_cast<int>(items.size()), shape, current,
                {{key::kPgDn, key::kRight},
                 {key::kPgUp, key::kLeft},
                 {key::kTab, key::kDown},
                 {key::kShiftTab, key::kUp}});
  for (;;) {
    const PickResult result = RunPickList(list, items, look);
    if (result.key == key::kEsc) {
      return std::nullopt;
    }
    // When there is no item to take, Enter and Space are ignored without a tone and `acceptable`
    // is not called.
    if ((result.key == key::kEnter || result.key == key::kSpace) &&
        result.item != PickList::kNoItem) {
      if (acceptable(result.item)) {
        return result.item;
      }
      ErrorTone();
    }
  }
}

}  // namespace brmk::bkfiler
