/*
 * Turns the conferences of the current SIG into text items and lets the user pick one. An item's
 * position in the vector is its conference number, so a conference without files still gets an
 * item. Whether an item may be chosen is read back from its text, which ties the filter to the
 * wording ConferenceItems puts in.
 */
#include "bkfiler/edit/conference_list.h"

#include <cstdio>

#include "bkfiler/dirdata/conference_dirs.h"
#include "bkfiler/edit/list_choice.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/list_frame.h"
#include "common/text.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr std::string_view kNoFiles = "No Files This Conference";

bool IsNoFilesItem(const std::string& item) {
  return item.find(kNoFiles) != std::string::npos;
}

}  // namespace

std::vector<std::string> ConferenceItems() {
  const SigFile& sig = Program().sig;
  std::vector<std::string> items;
  for (std::int64_t c = 0; c < sig.conference_count; ++c) {
    // A record that cannot be read reads as a conference without files.
    Conference conference;
    static_cast<void>(ReadConference(sig, c, conference));
    char number[16];
    // The remainder keeps the number at four digits, so 12345 shows as 2345. The prefix is then 8
    // columns and the item 8 + 25 = 33.
    std::snprintf(number, sizeof number, "%04lld)   ", static_cast<long long>(c % 10000));
    items.push_back(number +
                    FittedText(ConferenceHasFiles(conference) ? conference.name : kNoFiles, 25));
  }
  return items;
}

std::optional<int> ChooseConference(int current, std::string_view title) {
  const std::vector<std::string> items = ConferenceItems();
  DrawListFrame(title);
  PrintAt("    #     Conference Name                #     Conference Name", 3, 2, 2);
  PrintAt(std::string(74, '\xC4'), 4, 4, 4);
  return ChooseFromList(
      items, {19, 2}, {5, 4, 33, 4, 2, Program().attributes.list_highlight}, current,
      [&items](int item) { return !IsNoFilesItem(items[static_cast<std::size_t>(item)]); });
}

}  // namespace brmk::bkfiler
