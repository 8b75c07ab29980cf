#pragma once
// The main menu: image 3 (colour) or 4 (monochrome), a highlight bar over eleven items
// [A] to [K], and the dispatch of the chosen item.

#include <array>
#include <functional>

#include "brmksm/program/flow.h"

namespace brmk::brmksm {

inline constexpr int kMenuItemCount = 11;
inline constexpr int kMainMenuColourImage = 3;
inline constexpr int kMainMenuMonoImage = 4;

// Down and Up: the next and previous item, wrapping from 11 to 1 and back.
int NextItem(int item);
int PreviousItem(int item);
// Right and Tab, Left and Shift+Tab: the reading order A, I, B, J, C, K, D, E, F, G, H, round.
int NextInReadingOrder(int item);
int PreviousInReadingOrder(int item);

struct MenuKeyResult {
  enum Kind { kIgnore, kMove, kSelect, kExit } kind = kIgnore;
  int item = 0;  // the item highlighted or selected
};
// What a key does with `item` highlighted.
MenuKeyResult HandleMenuKey(int key, int item);

// What each item does, [A] first.
using MenuActions = std::array<std::function<Flow()>, kMenuItemCount>;
MenuActions StandardMenuActions();

// Shows the menu image, the colour or the monochrome one.
void ShowMainMenuImage();

// Runs the main menu until an item or Esc ends the program. The index rebuild that is due
// runs first; in editors-only mode item [E] runs at once and the program ends after it.
Flow MainMenu(const MenuActions& actions);

}  // namespace brmk::brmksm
