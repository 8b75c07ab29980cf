#pragma once
// The main menu: image 1 (colour) or 2 (monochrome), a highlight bar over the items [A] to [F]
// on rows 6 to 11, and the dispatch of the chosen item.

#include "bkfiler/flow.h"

namespace brmk::bkfiler {

inline constexpr int kMenuItemCount = 6;
inline constexpr int kMainMenuColourImage = 1;
inline constexpr int kMainMenuMonoImage = 2;

struct MenuKeyResult {
  enum Kind { kIgnore, kMove, kSelect, kExit } kind = kIgnore;
  int item = 0;  // the item highlighted or selected
};
// What a key does with `item` highlighted: Down, Right and Tab move on (from 6 to 1), Up, Left
// and Shift-Tab back, Enter selects the item, a letter A to F (either case) its own item, Esc
// leaves; every other key, G and H among them, does nothing.
MenuKeyResult HandleMenuKey(int key, int item);

// Runs the main menu until Esc, or an item that ends the program. The bar starts on the item
// chosen last.
Flow MainMenu();

}  // namespace brmk::bkfiler
