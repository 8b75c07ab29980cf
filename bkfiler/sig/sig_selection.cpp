/*
 * Lets the operator pick a SIG from a paged list and switches the program's shared state to it.
 * SelectSig turns the names read from the SIG list file into item texts and hands them to
 * ChooseSig, which reruns the pick list until a key settles the matter. OpenSig then replaces the
 * SIG number, path and open file in Program(). An item's index doubles as its SIG number, so the
 * items must stay in the order of the names.
 */
#include "bkfiler/sig/sig_selection.h"

#include <algorithm>
#include <optional>

#include "bkfiler/program_state.h"
#include "bkfiler_images.h"
#include "common/sig_files.h"
#include "common/srconfig.h"
#include "console/console.h"
#include "console/ui/pick_list.h"

namespace brmk::bkfiler {

namespace {

constexpr int kSigListColourImage = 7;
constexpr int kSigListMonoImage = 8;
constexpr PickListShape kShape{18, 2};
constexpr int kMissingFilePauseTicks = 12;

void ShowSigListScreen() {
  SetColor(7, 0);
  Cls();
  ShowImage(images::Bkfiler(Program().monochrome ? kSigListMonoImage : kSigListColourImage), 0);
  Locate(std::nullopt, std::nullopt, false);
}

// The chosen SIG, or nothing when Esc keeps the current one.
std::optional<int> ChooseSig(const std::vector<std::string>& items, int current) {
  const AttributeSet& attributes = Program().attributes;
  const PickListLook look{4, 6, 32, 2, attributes.value, attributes.sig_highlight};
  PickList list(static_cast<int>(items.size()), kShape, current);
  for (;;) {
    const PickResult result = RunPickList(list, items, look);
    if (result.key == key::kEsc) {
      return std::nullopt;
    }
    // Enter with no item selected falls through, so the list simply runs again.
    if (result.key == key::kEnter && result.item != PickList::kNoItem) {
      return result.item;
    }
    if (result.key == key::kPgDn || result.key == key::kPgUp) {
      const int top = list.page_start();
      const int new_top = result.key == key::kPgDn ? list.PageForward(top) : list.PageBack(top);
      // The selection keeps its distance from the top of the page: with 80 SIGs, item 50 on a page
      // from 36 would move to 86 when the new page starts at 72, and is held at 79, the last item.
      const int selected = std::clamp(list.current() + new_top - top, 0, list.item_count() - 1);
      list = PickList(list.item_count(), kShape, selected);
      list.SetPageStart(new_top);
    }
  }
}

// Makes `sig_number` the current SIG: its file in the directory of the current SIG file.
void OpenSig(int sig_number) {
  ProgramState& state = Program();
  CloseSigFile(state.sig);
  state.sig_number = sig_number;
  // The directory is taken from the old path, which this assignment then overwrites.
  state.sig_file_path = SigFilePath(DirectoryPart(state.sig_file_path), sig_number, ".@@@");
  // Number and path are already switched here, so a failed open still leaves the new SIG current.
  if (const DosError error = OpenSigFile(state.sig_file_path, state.sig); error != kOk) {
    ErrorTone();
    const std::string label = " Unable to open file: ";
    const int column =
        1 + (kScreenColumns - static_cast<int>(label.size() + state.sig_file_path.size())) / 2;
    PrintAt(label, 23, std::max(column, 1), 0x0E);
    PrintAt(state.sig_file_path, 23, std::max(column, 1) + static_cast<int>(label.size()), 0x4F);
    WaitTicks(kMissingFilePauseTicks);
  }
}

}  // namespace

std::vector<std::string> SigItems(const std::vector<std::string>& names) {
  std::vector<std::string> items;
  items.reserve(names.size());
  for (std::size_t sig = 0; sig < names.size(); ++sig) {
    items.push_back(FourDigitSigNumber(static_cast<int>(sig)) + " " + names[sig]);
  }
  return items;
}

Flow SelectSig() {
  ShowSigListScreen();
  std::vector<std::string> names;
  // A SIG list that cannot be read gives an empty list, which Esc leaves.
  static_cast<void>(ReadSigNames(Program().config.sig_list_file, names));
  const std::vector<std::string> items = SigItems(names);
  if (const std::optional<int> chosen = ChooseSig(items, Program().sig_number)) {
    OpenSig(*chosen);
  }
  return kBackToMenu;
}

}  // namespace brmk::bkfiler
