#include "brmksm/menu/main_menu.h"

#include <cctype>

#include "brmksm/bbs/user_files.h"
#include "brmksm/edit_users/edit_users.h"
#include "brmksm/menu/operations.h"
#include "brmksm/program/hand_over.h"
#include "brmksm/program/program_state.h"
#include "brmksm_images.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk::brmksm {

namespace {

// Items in reading order: A, I, B, J, C, K, D, E, F, G, H.
constexpr std::array<int, kMenuItemCount> kReadingOrder = {1, 9, 2, 10, 3, 11, 4, 5, 6, 7, 8};

std::size_t ReadingPosition(int item) {
  for (std::size_t i = 0; i < kReadingOrder.size(); ++i) {
    if (kReadingOrder[i] == item) {
      return i;
    }
  }
  return 0;
}

// Items 1-8 are rows 6-13, columns 11-40; items 9-11 rows 6-8, columns 46-74.
void PaintItem(int item, bool highlighted) {
  const bool monochrome = Program().monochrome;
  const int attribute = highlighted ? (monochrome ? 0x70 : 0x4E) : (monochrome ? 0x07 : 0x1A);
  if (item <= 8) {
    PaintBox(item + 5, 11, item + 5, 40, attribute);
  } else {
    PaintBox(item - 3, 46, item - 3, 74, attribute);
  }
}

// Waits for the key that selects an item, or Esc. Returns the item, or 0 for Esc.
int ChooseItem() {
  int previous = 0;
  int item = 1;
  for (;;) {
    if (previous != 0) {
      PaintItem(previous, false);
    }
    PaintItem(item, true);
    const MenuKeyResult result = HandleMenuKey(WaitKey(), item);
    switch (result.kind) {
      case MenuKeyResult::kExit:
        return 0;
      case MenuKeyResult::kSelect:
        Program().menu_item = result.item;
        return result.item;
      case MenuKeyResult::kMove:
        previous = item;
        item = result.item;
        Program().menu_item = item;
        break;
      case MenuKeyResult::kIgnore:
        break;
    }
  }
}

Flow WithEditingSet(Flow (*operation)()) {
  Program().attributes = EditingAttributes(Program().monochrome);
  return operation();
}

}  // namespace

int NextItem(int item) {
  return item % kMenuItemCount + 1;
}

int PreviousItem(int item) {
  return item == 1 ? kMenuItemCount : item - 1;
}

int NextInReadingOrder(int item) {
  return kReadingOrder[(ReadingPosition(item) + 1) % kReadingOrder.size()];
}

int PreviousInReadingOrder(int item) {
  return kReadingOrder[(ReadingPosition(item) + kReadingOrder.size() - 1) % kReadingOrder.size()];
}

MenuKeyResult HandleMenuKey(int key, int item) {
  if (key == key::kEsc) {
    return {MenuKeyResult::kExit, item};
  }
  if (key == key::kEnter) {
    return {MenuKeyResult::kSelect, item};
  }
  if (key > 0 && key < 128) {
    const int letter = std::toupper(key);
    if (letter >= 'A' && letter < 'A' + kMenuItemCount) {
      return {MenuKeyResult::kSelect, letter - 'A' + 1};
    }
  }
  switch (key) {
    case key::kDown:
      return {MenuKeyResult::kMove, NextItem(item)};
    case key::kUp:
      return {MenuKeyResult::kMove, PreviousItem(item)};
    case key::kRight:
    case key::kTab:
      return {MenuKeyResult::kMove, NextInReadingOrder(item)};
    case key::kLeft:
    case key::kShiftTab:
      return {MenuKeyResult::kMove, PreviousInReadingOrder(item)};
    default:
      return {MenuKeyResult::kIgnore, item};
  }
}

MenuActions StandardMenuActions() {
  return {
      [] {
        // The name prompt of Edit Users opens the user listing at once.
        return WithEditingSet([] {
          StuffKeys("L\r");
          return EditUsers();
        });
      },
      [] { return CreateUserIndexFiles(); },
      [] { return PackUsers(/*confirm=*/true); },
      [] { return PurgeUsers(); },
      [] { return DefineEditors(); },
      [] { return HandOver("BRMKCFG"); },
      [] { return HandOver("BKFILER"); },
      [] { return WithEditingSet(PrintUserRecords); },
      [] { return WithEditingSet([] { return SortUserRecords(std::nullopt); }); },
      [] { return WithEditingSet(StandardizePhoneFormats); },
      [] { return WithEditingSet(SelectSig); },
  };
}

void ShowMainMenuImage() {
  ShowImage(images::Brmksm(Program().monochrome ? kMainMenuMonoImage : kMainMenuColourImage), 0);
}

Flow MainMenu(const MenuActions& actions) {
  ProgramState& state = Program();
  for (;;) {
    state.attributes = MainMenuAttributes(state.monochrome);
    SetColor(7, 0);
    Cls();
    Locate(std::nullopt, std::nullopt, false, 9, 11);
    if (const Flow opened = OpenUserFiles(); opened.next != Next::kMainMenu) {
      return opened;
    }
    FlushKeys();
    state.menu_item = 1;
    SetColor(7, 0);
    Cls();
    ShowMainMenuImage();

    Flow flow;
    if (IndexRebuildDue()) {
      flow = CreateUserIndexFiles();
    } else if (state.editors_only) {
      flow = actions[4]();
      if (flow.next == Next::kMainMenu) {
        return kExitProgram;
      }
    } else {
      const int item = ChooseItem();
      if (item == 0) {
        return kExitProgram;
      }
      Locate(1, 20, true);
      state.current_record = 0;
      flow = actions[static_cast<std::size_t>(item - 1)]();
    }
    if (flow.next != Next::kMainMenu) {
      return flow;
    }
  }
}

}  // namespace brmk::brmksm
