#include "brmksm/menu/main_menu.h"

#include <utility>
#include <vector>

#include "brmksm/bbs/user_files.h"
#include "brmksm/edit_users/edit_users.h"
#include "brmksm/editors/define_editors.h"
#include "brmksm/menu/operations.h"
#include "brmksm/print/print_screen.h"
#include "brmksm/program/hand_over.h"
#include "brmksm/program/program_state.h"
#include "brmksm/sig_select/sig_selection.h"
#include "brmksm_images.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk::brmksm {

namespace {

// Items 1-8 (A-H) are rows 6-13, columns 11-40; items 9-11 (I-K) rows 6-8, columns 46-74.
std::vector<BarMenuItem> MenuItems() {
  std::vector<BarMenuItem> items;
  for (int item = 1; item <= kMenuItemCount; ++item) {
    items.push_back(item <= 8 ? BarMenuItem{item + 5, 11, 40} : BarMenuItem{item - 3, 46, 74});
  }
  return items;
}

// Waits for the key that selects an item, or Esc. Returns the item, or 0 for Esc.
int ChooseItem() {
  const bool monochrome = Program().monochrome;
  const BarMenuLook look = {monochrome ? 0x07 : 0x1A, monochrome ? 0x70 : 0x4E};
  BarMenu menu = MainMenuBar(Program().menu_item);
  const BarMenuResult result = RunBarMenu(menu, look);
  Program().menu_item = result.item + 1;
  return result.kind == BarMenuResult::kSelected ? result.item + 1 : 0;
}

Flow WithEditingSet(Flow (*operation)()) {
  Program().attributes = EditingAttributes(Program().monochrome);
  return operation();
}

}  // namespace

BarMenu MainMenuBar(int item) {
  BarMenuRules rules = {.keys = {{key::kDown, BarAction::kNext},
                                 {key::kUp, BarAction::kPrevious},
                                 {key::kRight, BarAction::kNextInOrder},
                                 {key::kTab, BarAction::kNextInOrder},
                                 {key::kLeft, BarAction::kPreviousInOrder},
                                 {key::kShiftTab, BarAction::kPreviousInOrder},
                                 {key::kEnter, BarAction::kSelect},
                                 {key::kEsc, BarAction::kReturn}},
                        // A, I, B, J, C, K, D, E, F, G, H
                        .reading_order = {0, 8, 1, 9, 2, 10, 3, 4, 5, 6, 7}};
  return BarMenu(MenuItems(), std::move(rules), item - 1);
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
      [] { return CreateIndexFilesFromMenu(); },
      [] { return PackUsers(/*confirm=*/true); },
      [] { return PurgeUsers(); },
      [] { return DefineEditors(); },
      [] { return HandOver("BRMKCFG"); },
      [] { return HandOver("BKFILER"); },
      [] { return WithEditingSet(PrintScreen); },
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
  // A rebuild that could not run (a node in use) is tried once each time the menu comes back,
  // not again at once: the menu is shown in between.
  bool rebuild_tried = false;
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
    if (IndexRebuildDue() && !rebuild_tried) {
      flow = CreateUserIndexFiles();
      rebuild_tried = true;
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
      rebuild_tried = false;
    }
    if (flow.next != Next::kMainMenu) {
      return flow;
    }
  }
}

}  // namespace brmk::brmksm
