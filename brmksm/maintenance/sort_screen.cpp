// Sort User Records: main-menu item [I] and the "SORT" keyword. The menu of the ten keys
// (images 5 and 6) and the direction question, then the sort with its progress lines and the
// rebuilt index files.

#include <optional>
#include <vector>

#include "brmksm/bbs/all_nodes_down.h"
#include "brmksm/bbs/user_files.h"
#include "brmksm/help/show_help.h"
#include "brmksm/maintenance/index_progress.h"
#include "brmksm/maintenance/maintenance_notices.h"
#include "brmksm/maintenance/sort_users.h"
#include "brmksm/menu/operations.h"
#include "brmksm/program/program_state.h"
#include "brmksm_images.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/ui/bar_menu.h"
#include "console/ui/yes_no.h"

namespace brmk::brmksm {

namespace {

constexpr int kSortColourImage = 5;
constexpr int kSortMonoImage = 6;
constexpr int kBetweenIndexesTicks = 24;
constexpr int kAliasRow = 18;
constexpr int kSortHelpContext = 44;

BarMenu SortMenuBar(int item) {
  std::vector<BarMenuItem> items;
  for (int i = 1; i <= kSortKeyCount; ++i) {
    items.push_back({7 + i, 30, 52});
  }
  // Down goes to the next key; every other extended key (Up among them) to the one before.
  BarMenuRules rules = {.keys = {{key::kDown, BarAction::kNext},
                                 {key::kEnter, BarAction::kSelect},
                                 {key::kEsc, BarAction::kReturn},
                                 {key::kF1, BarAction::kReturn}},
                        .other_extended_keys = BarAction::kPrevious};
  return BarMenu(std::move(items), std::move(rules), item - 1);
}

BarMenuLook SortMenuLook() {
  return Program().monochrome ? BarMenuLook{0x07, 0x70} : BarMenuLook{0x70, 0x0E};
}

void ShowSortScreen() {
  ShowImage(images::Brmksm(Program().monochrome ? kSortMonoImage : kSortColourImage), 0);
}

// The key chosen, 1 to 10, or nothing for Esc.
std::optional<int> ChooseKey() {
  BarMenu menu = SortMenuBar(1);
  for (;;) {
    const BarMenuResult result = RunBarMenu(menu, SortMenuLook());
    if (result.kind == BarMenuResult::kSelected) {
      return result.item + 1;
    }
    if (result.key == key::kEsc) {
      return std::nullopt;
    }
    ShowHelp(kSortHelpContext);  // F1; the screen and the bar come back as they were
  }
}

// "Sort in ascending order?": true for descending, nothing for Esc.
std::optional<bool> AskDescending() {
  const bool monochrome = Program().monochrome;
  ClearBox(19, 6, 20, 70, Program().attributes.field);
  const YesNoReply reply = AskYesNo({.question = {.default_yes = true},
                                     .text = "Sort in ascending order?",
                                     .row = 19,
                                     .column = 27,
                                     .attribute = monochrome ? 0x07 : ColourAttribute(0, 7),
                                     .answer_column = 53,
                                     .answer_attribute = monochrome ? 0x0F : 0x0E,
                                     .cursor_first_scan_line = 10,
                                     .cursor_last_scan_line = 12});
  Locate(std::nullopt, std::nullopt, false);
  ClearBox(19, 6, 19, 70, Program().attributes.field);
  if (reply.key == key::kEsc) {
    return std::nullopt;
  }
  return !reply.yes;
}

OperationEnd RunSort(SortChoice choice) {
  DrawWorkingLine();
  const int attribute = Program().monochrome ? ColourAttribute(15, 0) : ColourAttribute(1, 7);
  PrintAt("Reading / Sorting...", 19, 25, attribute);
  CloseProgramFiles();
  const SortProgress progress{
      .writing =
          [attribute] {
            PrintAt("   Writing... ", 19, 45, attribute);
            ShowAliasLine(kAliasRow);
          },
      .alias_count = [](std::int64_t count) { ShowAliasCount(kAliasRow, count); },
      .between_indexes =
          [] {
            // A pause to read the alias line by; the batch form has no one to read it.
            if (!Program().batch_mode) {
              WaitTicks(kBetweenIndexesTicks);
            }
            StartIndexProgress(IndexScreenForm::kPartOfSort);
          },
      .index = IndexProgressOnScreen(IndexScreenForm::kPartOfSort)};
  OperationEnd end = SortUsers(ProgramMaintenanceFiles(), choice, progress);
  if (end.ok()) {
    FinishIndexProgress();
  }
  return end;
}

}  // namespace

Flow SortUserRecords(std::optional<BatchSort> batch_sort) {
  if (!AllNodesDown()) {
    return NodesInUse();
  }
  ShowSortScreen();
  if (batch_sort) {
    PaintBox(7 + batch_sort->sort_key, 30, 7 + batch_sort->sort_key, 52,
             SortMenuLook().highlight_attribute);
    ClearBox(19, 6, 20, 70, Program().attributes.field);
    const OperationEnd end = RunSort({batch_sort->sort_key, batch_sort->order_flag != 0});
    if (!end.ok()) {
      return ReportOperationEnd("Sort User Records", end);  // with the error tone
    }
    FlushKeys();
    return OpenUserFiles();
  }
  for (;;) {
    const std::optional<int> key = ChooseKey();
    if (!key) {
      return kBackToMenu;
    }
    const std::optional<bool> descending = AskDescending();
    if (!descending) {
      return kBackToMenu;
    }
    const OperationEnd end = RunSort({*key, *descending});
    if (!end.ok()) {  // the report sounds the error tone
      if (const Flow flow = ReportOperationEnd("Sort User Records", end);
          flow.next != Next::kMainMenu) {
        return flow;
      }
    }
    FlushKeys();
    if (const Flow opened = OpenUserFiles(); opened.next != Next::kMainMenu) {
      return opened;
    }
    ShowSortScreen();
  }
}

}  // namespace brmk::brmksm
