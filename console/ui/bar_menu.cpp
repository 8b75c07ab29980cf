/*
 * Runs a menu whose highlighted bar moves between boxes on the screen. RunBarMenu paints the first
 * highlight, then feeds each key to HandleKey, which looks it up in the menu's rules and changes
 * the current item, using Moved for the relative steps. It repaints after a move, waits again
 * after an ignored key, and hands any other result to the caller.
 */
#include "console/ui/bar_menu.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "console/console.h"

namespace brmk {
namespace {

void PaintItem(const BarMenuItem& item, int attribute) {
  PaintBox(item.row, item.first_column, item.row, item.last_column, attribute);
}

// The item number of a letter "A" onward (either case); -1 for any other key.
int LetterItem(int key) {
  // The range test comes first because std::isalpha is only defined for unsigned char values and
  // EOF, while extended keys are negative.
  if (key <= 0 || key >= 128 || std::isalpha(key) == 0) {
    return -1;
  }
  return std::toupper(key) - 'A';
}

}  // namespace

BarMenu::BarMenu(std::vector<BarMenuItem> items, BarMenuRules rules, int current)
    : items_(std::move(items)), rules_(std::move(rules)) {
  current_ = std::clamp(current, 0, static_cast<int>(items_.size()) - 1);
}

int BarMenu::Moved(BarAction action) const {
  const int count = static_cast<int>(items_.size());
  switch (action) {
    case BarAction::kNext:
      return (current_ + 1) % count;
    case BarAction::kPrevious:
      // Adding count first keeps the dividend from going negative: from item 0 of 5, (0 + 5 - 1) %
      // 5 gives 4.
      return (current_ + count - 1) % count;
    case BarAction::kNextInOrder:
    case BarAction::kPreviousInOrder: {
      const std::vector<int>& order = rules_.reading_order;
      if (order.empty()) {
        return Moved(action == BarAction::kNextInOrder ? BarAction::kNext : BarAction::kPrevious);
      }
      const auto found = std::find(order.begin(), order.end(), current_);
      // A current item that is not in the reading order counts as standing at its first position.
      const int position = found == order.end() ? 0 : static_cast<int>(found - order.begin());
      const int size = static_cast<int>(order.size());
      // Going size - 1 forward equals one step back: in order {2, 0, 1} from item 2, (0 + 2) % 3
      // picks item 1.
      const int step = action == BarAction::kNextInOrder ? 1 : size - 1;
      return order[static_cast<std::size_t>((position + step) % size)];
    }
    default:
      return current_;
  }
}

BarMenuResult BarMenu::HandleKey(int key) {
  // This is only the fallback: a rule for the exact key overrides it, and letters are tried only
  // when no rule matches.
  BarAction action = key < 0 ? rules_.other_extended_keys : BarAction::kIgnore;
  const auto rule = std::find_if(rules_.keys.begin(), rules_.keys.end(),
                                 [key](const BarKeyRule& r) { return r.key == key; });
  if (rule != rules_.keys.end()) {
    action = rule->action;
  } else if (const int letter_item = LetterItem(key); rules_.letters_select && letter_item >= 0) {
    // With 5 items, F gives 5 and is ignored, leaving the current item unchanged.
    if (letter_item >= static_cast<int>(items_.size())) {
      return {BarMenuResult::kIgnored, current_, key};
    }
    current_ = letter_item;
    return {BarMenuResult::kSelected, current_, key};
  }
  switch (action) {
    case BarAction::kIgnore:
      return {BarMenuResult::kIgnored, current_, key};
    case BarAction::kSelect:
      return {BarMenuResult::kSelected, current_, key};
    case BarAction::kReturn:
      return {BarMenuResult::kReturned, current_, key};
    default:
      current_ = Moved(action);
      return {BarMenuResult::kMoved, current_, key};
  }
}

BarMenuResult RunBarMenu(BarMenu& menu, const BarMenuLook& look) {
  PaintItem(menu.items()[static_cast<std::size_t>(menu.current())], look.highlight_attribute);
  for (;;) {
    const int left = menu.current();
    const BarMenuResult result = menu.HandleKey(WaitKey());
    if (result.kind == BarMenuResult::kMoved) {
      // The old item is painted first, so a move that lands on the same item still ends
      // highlighted.
      PaintItem(menu.items()[static_cast<std::size_t>(left)], look.normal_attribute);
      PaintItem(menu.items()[static_cast<std::size_t>(menu.current())], look.highlight_attribute);
    } else if (result.kind != BarMenuResult::kIgnored) {
      return result;
    }
  }
}

}  // namespace brmk
