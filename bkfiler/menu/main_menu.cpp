#include "bkfiler/menu/main_menu.h"

#include <cctype>

#include "bkfiler/menu/menu_items.h"
#include "bkfiler/program_state.h"
#include "bkfiler_images.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr int kBarFirstColumn = 31;
constexpr int kBarLastColumn = 56;

// Item n stands on row n + 5.
void PaintItem(int item, bool highlighted) {
  const AttributeSet& attributes = Program().attributes;
  PaintBox(item + 5, kBarFirstColumn, item + 5, kBarLastColumn,
           highlighted ? attributes.menu_highlight : attributes.menu_normal);
}

void ShowMenu() {
  SetColor(7, 0);
  Cls();
  ShowImage(images::Bkfiler(Program().monochrome ? kMainMenuMonoImage : kMainMenuColourImage), 0);
  Locate(std::nullopt, std::nullopt, false);
}

// The item chosen, or 0 for Esc.
int ChooseItem() {
  int item = Program().menu_item;
  PaintItem(item, true);
  for (;;) {
    const MenuKeyResult result = HandleMenuKey(WaitKey(), item);
    switch (result.kind) {
      case MenuKeyResult::kExit:
        return 0;
      case MenuKeyResult::kSelect:
        return result.item;
      case MenuKeyResult::kMove:
        PaintItem(item, false);
        item = result.item;
        PaintItem(item, true);
        break;
      case MenuKeyResult::kIgnore:
        break;
    }
  }
}

}  // namespace

MenuKeyResult HandleMenuKey(int key, int item) {
  switch (key) {
    case key::kEsc:
      return {MenuKeyResult::kExit, item};
    case key::kEnter:
      return {MenuKeyResult::kSelect, item};
    case key::kDown:
    case key::kRight:
    case key::kTab:
      return {MenuKeyResult::kMove, item % kMenuItemCount + 1};
    case key::kUp:
    case key::kLeft:
    case key::kShiftTab:
      return {MenuKeyResult::kMove, item == 1 ? kMenuItemCount : item - 1};
    default:
      break;
  }
  if (key > 0 && key < 128) {
    const int letter = std::toupper(key);
    if (letter >= 'A' && letter < 'A' + kMenuItemCount) {
      return {MenuKeyResult::kSelect, letter - 'A' + 1};
    }
  }
  return {MenuKeyResult::kIgnore, item};
}

Flow MainMenu() {
  for (;;) {
    ShowMenu();
    const int item = ChooseItem();
    if (item == 0) {
      return kExitProgram;
    }
    Program().menu_item = item;
    if (const Flow flow = RunMenuItem(item); flow.next != Next::kMainMenu) {
      return flow;
    }
  }
}

}  // namespace brmk::bkfiler
