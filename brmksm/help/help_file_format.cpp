/*
 * Lays out help pages as the bytes of an index and a text file, in the order given; the index is
 * sized by the highest context and starts as zeros, so gaps read as no page.
 */
#include "brmksm/help/help_file_format.h"

#include <algorithm>

#include "common/text.h"

namespace brmk::brmksm {

HelpFileBytes EncodeHelpFiles(const std::vector<HelpPage>& pages) {
  int last_context = 0;
  for (const HelpPage& page : pages) {
    last_context = std::max(last_context, page.context);
  }
  HelpFileBytes files;
  files.index.assign(static_cast<std::size_t>(last_context) * 3, 0);
  for (const HelpPage& page : pages) {
    if (page.context < 1) {
      continue;
    }
    std::uint8_t* entry = files.index.data() + static_cast<std::size_t>(page.context - 1) * 3;
    // Record numbers are 1-based and the count includes the title: a first page of three lines
    // gets 1 and 4, the next page starts at record 5.
    PutInt16(entry, static_cast<int>(files.text.size() / kHelpLineBytes) + 1);
    entry[2] = static_cast<std::uint8_t>(std::min<std::size_t>(page.lines.size() + 1, 255));
    std::vector<std::string> records = {page.title};
    records.insert(records.end(), page.lines.begin(), page.lines.end());
    for (const std::string& line : records) {
      const std::size_t at = files.text.size();
      files.text.resize(at + kHelpLineBytes);
      PutField(files.text.data() + at, kHelpLineBytes, line);
    }
  }
  return files;
}

}  // namespace brmk::brmksm
