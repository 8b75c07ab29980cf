#pragma once
// The highlight-bar menu: items at given rows and columns, one of them painted in the highlight
// attribute. Keys move the bar, select an item (Enter, or the item's letter at once) or are
// handed back to the caller (Esc, F1); which key does what is the menu's table of rules.
// Items are counted from 0; the item with letter "A" is item 0.

#include <vector>

namespace brmk {

// The cells of an item that the bar covers.
struct BarMenuItem {
  int row = 1;
  int first_column = 1, last_column = 1;
};

enum class BarAction {
  kIgnore,
  kNext,             // the next item; after the last comes the first
  kPrevious,         // the previous item; before the first comes the last
  kNextInOrder,      // the next item of the reading order, round
  kPreviousInOrder,  // the previous item of the reading order, round
  kSelect,           // the current item is chosen
  kReturn,           // the key is handed back with the current item (Esc, F1)
};

struct BarKeyRule {
  int key;
  BarAction action;
};

struct BarMenuRules {
  std::vector<BarKeyRule> keys;
  // What an extended key that `keys` does not name does.
  BarAction other_extended_keys = BarAction::kIgnore;
  // The letters "A" onward (either case) select their item at once.
  bool letters_select = true;
  // Item numbers in reading order, for kNextInOrder and kPreviousInOrder; empty: item order.
  std::vector<int> reading_order;
};

struct BarMenuResult {
  enum Kind { kIgnored, kMoved, kSelected, kReturned } kind = kIgnored;
  int item = 0;  // the item highlighted (moved, ignored), chosen, or current (returned)
  int key = 0;
};

class BarMenu {
 public:
  // Pre: `items` is not empty. `current` is cut to the items.
  BarMenu(std::vector<BarMenuItem> items, BarMenuRules rules, int current = 0);

  // What `key` does; a move changes the current item.
  BarMenuResult HandleKey(int key);

  int current() const { return current_; }
  const std::vector<BarMenuItem>& items() const { return items_; }

 private:
  int Moved(BarAction action) const;

  std::vector<BarMenuItem> items_;
  BarMenuRules rules_;
  int current_ = 0;
};

struct BarMenuLook {
  int normal_attribute = 0x07;
  int highlight_attribute = 0x70;
};

// Paints the bar on the current item and reads keys until one selects an item or is handed
// back; when the bar moves, the item it leaves is painted back in the normal attribute. Only
// those two items are painted: the rest keep the attributes of the screen they stand on.
BarMenuResult RunBarMenu(BarMenu& menu, const BarMenuLook& look);

}  // namespace brmk
