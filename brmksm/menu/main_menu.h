#pragma once
// The main menu: image 3 (colour) or 4 (monochrome), a highlight bar over eleven items
// [A] to [K], and the dispatch of the chosen item.

#include <array>
#include <functional>

#include "common/program_flow.h"
#include "console/ui/bar_menu.h"

namespace brmk::brmksm {

inline constexpr int kMenuItemCount = 11;
inline constexpr int kMainMenuColourImage = 3;
inline constexpr int kMainMenuMonoImage = 4;

// The menu's bar over the eleven items, with `item` (1 to 11) highlighted: Down and Up go to
// the next and previous item round; Right and Tab, Left and Shift+Tab through the reading
// order A, I, B, J, C, K, D, E, F, G, H round; a letter A to K selects its item at once, Enter
// the highlighted one; Esc is handed back. The bar menu counts items from 0 ([A]).
BarMenu MainMenuBar(int item);

// What each item does, [A] first.
using MenuActions = std::array<std::function<Flow()>, kMenuItemCount>;
MenuActions StandardMenuActions();

// Shows the menu image, the colour or the monochrome one.
void ShowMainMenuImage();

// Runs the main menu until an item or Esc ends the program. The index rebuild that is due
// runs first; in editors-only mode item [E] runs at once and the program ends after it.
Flow MainMenu(const MenuActions& actions);

}  // namespace brmk::brmksm
