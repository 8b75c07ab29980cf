/*
 * Shows the file areas of a conference as a list and returns the one chosen. Items and `dirs` run
 * in parallel, so an index into one is an index into the other, and the filter and the result both
 * rely on that.
 */
#include "bkfiler/edit/dir_choice.h"

#include <cstdio>

#include "bkfiler/edit/list_choice.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/list_frame.h"
#include "common/text.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

// Each prefix is 8 columns wide, so the paths line up; a number above 9999 shows its last four
// digits.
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
    // 8 + 30 + 2 + 35 columns make 75, the length of the rule under the headings.
    items.push_back(NumberPart(dir) + FittedText(dir.download_path, 30) + "  " +
                    FittedText(dir.category, 35));
  }
  return items;
}

std::optional<ConferenceDir> ChooseDir(const std::vector<ConferenceDir>& dirs, int current,
                                       std::string_view title, bool named_only) {
  const std::vector<std::string> items = DirItems(dirs);
  DrawListFrame(title);
  PrintAt("   #        Path to Files                          File Category", 3, 2, 2);
  PrintAt(std::string(75, '\xC4'), 4, 3, 4);
  // `current` counts from 1 and the list from 0: 3 starts on item 2, while 0 or a number past the
  // end starts on the first.
  const int first = current >= 1 && current <= static_cast<int>(dirs.size()) ? current - 1 : 0;
  const std::optional<int> chosen = ChooseFromList(
      items, {19, 1}, {5, 3, 75, 0, 3, Program().attributes.list_highlight}, first, [&](int item) {
        // With `named_only` an area without a DIR file name is listed but cannot be chosen.
        return !named_only || !dirs[static_cast<std::size_t>(item)].dir_file.empty();
      });
  if (!chosen) {
    return std::nullopt;
  }
  return dirs[static_cast<std::size_t>(*chosen)];
}

}  // namespace brmk::bkfiler
