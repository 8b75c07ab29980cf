#pragma once
// The main menu: image 1 (colour) or 2 (monochrome), a highlight bar over the items [A] to [F]
// on rows 6 to 11, and the dispatch of the chosen item.

#include "common/program_flow.h"
#include "console/ui/bar_menu.h"

namespace brmk::bkfiler {

inline constexpr int kMenuItemCount = 6;
inline constexpr int kMainMenuColourImage = 1;
inline constexpr int kMainMenuMonoImage = 2;

// The menu with item `current` (from 0) highlighted: Down, Right and Tab move on (from [F] to
// [A]), Up, Left and Shift-Tab back, Enter chooses the item, a letter A to F (either case) its
// own item at once, Esc is handed back; every other key, G and H among them, does nothing.
BarMenu MainMenuBar(int current);

// Runs the main menu until Esc, or an item that ends the program. The bar starts on the item
// chosen last.
Flow MainMenu();

}  // namespace brmk::bkfiler
