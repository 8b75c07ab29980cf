/*
 * Runs the main menu as a loop: draw the image, run the highlight bar, carry out the chosen item,
 * and start over while the item's flow asks for the main menu. Items count from 0 in the bar but
 * from 1 in the program state and in RunMenuItem, so each crossing adds or takes off one. The
 * state keeps the last choice, which puts the bar back on it in the next round.
 */
#include "bkfiler/menu/main_menu.h"

#include <vector>

#include "bkfiler/menu/menu_items.h"
#include "bkfiler/program_state.h"
#include "bkfiler_images.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr int kFirstItemRow = 6;
constexpr int kBarFirstColumn = 31;
constexpr int kBarLastColumn = 56;

void ShowMenu() {
  SetColor(7, 0);
  Cls();
  ShowImage(images::Bkfiler(Program().monochrome ? kMainMenuMonoImage : kMainMenuColourImage), 0);
  Locate(std::nullopt, std::nullopt, false);
}

}  // namespace

BarMenu MainMenuBar(int current) {
  std::vector<BarMenuItem> items;
  items.reserve(kMenuItemCount);
  for (int item = 0; item < kMenuItemCount; ++item) {
    // Item 0 stands on row 6 and item 5 on row 11; the places must match the text in the menu
    // image, which is drawn separately.
    items.push_back({kFirstItemRow + item, kBarFirstColumn, kBarLastColumn});
  }
  BarMenuRules rules;
  rules.keys = {{key::kDown, BarAction::kNext},     {key::kRight, BarAction::kNext},
                {key::kTab, BarAction::kNext},      {key::kUp, BarAction::kPrevious},
                {key::kLeft, BarAction::kPrevious}, {key::kShiftTab, BarAction::kPrevious},
                {key::kEnter, BarAction::kSelect},  {key::kEsc, BarAction::kReturn}};
  return BarMenu(std::move(items), std::move(rules), current);
}

Flow MainMenu() {
  ProgramState& state = Program();
  for (;;) {
    // Drawn anew in each round, since the item just run may have left its own screen behind.
    ShowMenu();
    BarMenu menu = MainMenuBar(state.menu_item - 1);
    const BarMenuResult result =
        RunBarMenu(menu, {state.attributes.menu_normal, state.attributes.menu_highlight});
    if (result.kind != BarMenuResult::kSelected) {
      return kExitProgram;  // Esc
    }
    state.menu_item = result.item + 1;
    // A flow that leads anywhere but to the main menu ends the loop and goes to the caller
    // unchanged.
    if (const Flow flow = RunMenuItem(state.menu_item); flow.next != Next::kMainMenu) {
      return flow;
    }
    // Items 1 and 6 leave both values alone here, so the DIR file editor can still use them on a
    // second visit.
    if (state.menu_item >= 2 && state.menu_item <= 5) {
      // Items B to E forget what the DIR file editor kept.
      state.last_search_text.clear();
      state.last_mark = {};
    }
  }
}

}  // namespace brmk::bkfiler
