#include "bkfiler/edit/dir_choice.h"

#include <cstdio>

#include "bkfiler/program_state.h"
#include "bkfiler/screen/list_frame.h"
#include "common/text.h"
#include "console/console.h"
#include "console/ui/pick_list.h"

namespace brmk::bkfiler {

namespace {

std::string NumberPart(const ConferenceDir& dir) {
  switch (dir.kind) {
    case DirKind::kPublicUpload:
      return "Pub UL) ";
    case DirKind::kPrivateUpload:
      return "Prv UL) ";
    case DirKind::kListed:
      break;
  }
  char number[16];
  std::snprintf(number, sizeof number, "%04d)   ", dir.number % 10000);
  return number;
}

}  // namespace

std::vector<std::string> DirItems(const std::vector<ConferenceDir>& dirs) {
  std::vector<std::string> items;
  items.reserve(dirs.size());
  for (const ConferenceDir& dir : dirs) {
    items.push_back(NumberPart(dir) + FittedText(dir.download_path, 30) + "  " +
                    FittedText(dir.category, 35));
  }
  return items;
}

std::optional<ConferenceDir> ChooseDir(const std::vector<ConferenceDir>& dirs, int current) {
  const std::vector<std::string> items = DirItems(dirs);
  DrawListFrame(" Select a DIR File ");
  PrintAt("   #        Path to Files                          File Category", 3, 2, 2);
  PrintAt(std::string(75, '\xC4'), 4, 3, 4);
  ShowListKeys("  ESC=Abort   ENTER/SPACE=Select   \x18\x19\x1A\x1B PgUp/PgDn/TAB=Browse  ");
  const int first = current >= 1 && current <= static_cast<int>(dirs.size()) ? current - 1 : 0;
  PickList list(static_cast<int>(items.size()), {19, 1}, first,
                {{key::kPgDn, key::kRight},
                 {key::kPgUp, key::kLeft},
                 {key::kTab, key::kDown},
                 {key::kShiftTab, key::kUp}});
  const PickListLook look{5, 3, 75, 0, 3, Program().attributes.list_highlight};
  for (;;) {
    const PickResult result = RunPickList(list, items, look);
    if (result.key == key::kEsc) {
      return std::nullopt;
    }
    if ((result.key == key::kEnter || result.key == key::kSpace) &&
        result.item != PickList::kNoItem) {
      return dirs[static_cast<std::size_t>(result.item)];
    }
  }
}

}  // namespace brmk::bkfiler
