/*
 * Shows the SIGs as a pick list and switches the program to the one chosen. The names become
 * fixed-width items whose index is the SIG number, the list loop turns keys into a chosen number,
 * and only a number different from the current one leads to a reload of the SIG data.
 */
#include "brmksm/sig_select/sig_selection.h"

#include <string>
#include <vector>

#include "brmksm/bbs/sig_data.h"
#include "brmksm/help/show_help.h"
#include "brmksm/program/failure_box.h"
#include "brmksm/program/program_state.h"
#include "brmksm_images.h"
#include "common/sig_files.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/ui/pick_list.h"

namespace brmk::brmksm {
namespace {

constexpr PickListShape kShape{18, 2};

// "nnnn name": the four-digit number, a blank and the 27-character name.
std::vector<std::string> SigItems(const std::vector<std::string>& names) {
  std::vector<std::string> items;
  for (std::size_t s = 0; s < names.size(); ++s) {
    std::string name = names[s];
    // Pads short names and cuts long ones, so that 4 digits, a blank and 27 characters fill the 32
    // columns of an item.
    name.resize(kSigNameWidth, ' ');
    items.push_back(FourDigitSigNumber(static_cast<int>(s)) + " " + name);
  }
  return items;
}

// Runs the list from `remembered`; returns the SIG chosen with Enter, or `remembered`.
int ChooseSig(const std::vector<std::string>& items, int remembered) {
  const ProgramState& state = Program();
  const PickListLook look = {.first_row = 4,
                             .first_column = 6,
                             .item_width = 32,
                             .column_gap = 2,
                             .normal_attribute = state.attributes.field,
                             .highlight_attribute = state.attributes.editor_first};
  const int count = static_cast<int>(items.size());
  // Paging counts from this item, not from the highlighted one, so it has to be updated with each
  // new list.
  int started_at = remembered;  // the item the list box last started with
  PickList list(count, kShape, started_at);
  for (;;) {
    const PickResult result = RunPickList(list, items, look);
    switch (result.key) {
      case key::kEnter:
        // Enter without an item counts as keeping the current SIG, just as Esc does.
        return result.item == PickList::kNoItem ? remembered : result.item;
      case key::kEsc:
        return remembered;
      case key::kPgDn:
      case key::kPgUp:
        // When everything fits on one page the paging keys change nothing and the same list runs
        // again.
        if (count > list.page_items()) {
          started_at =
              result.key == key::kPgDn ? list.PageForward(started_at) : list.PageBack(started_at);
          // A page change is made by building a new list that starts at the new item.
          list = PickList(count, kShape, started_at);
        }
        break;
      case key::kF1:
        ShowHelp(kSigSelectionHelp);
        break;
      default:
        break;
    }
  }
}

}  // namespace

Flow SelectSig() {
  ProgramState& state = Program();
  ShowImage(images::Brmksm(state.monochrome ? kSigSelectionMonoImage : kSigSelectionColourImage),
            0);
  Locate(std::nullopt, std::nullopt, false);
  const int remembered = state.current_sig;
  std::vector<std::string> names;
  // Read before any state changes, so a failure leaves the current SIG and its loaded data as they
  // were.
  if (ReadSigNames(state.config.sig_list_file, names) != kOk) {
    ShowFailureBox("The SIG list file cannot be read: the SIG stays as it is.");
    return kBackToMenu;
  }
  const int chosen = ChooseSig(SigItems(names), remembered);
  if (chosen == remembered) {
    return kBackToMenu;
  }
  // Must be set before the load, which builds its file paths from this number.
  state.current_sig = chosen;
  return LoadSigData();
}

}  // namespace brmk::brmksm
