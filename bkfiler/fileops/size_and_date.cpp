/*
 * Looks up the file named on the screen's file line in the download path and writes its present
 * size and date over that row. Only the screen changes here; when a check or the search fails, the
 * row stays as it was.
 */
#include "bkfiler/fileops/size_and_date.h"

#include <algorithm>
#include <cstdio>

#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/locate_file.h"
#include "bkfiler/screen/entry_rows.h"
#include "common/dir_search.h"
#include "common/text.h"
#include "console/ui/screen_cells.h"

namespace brmk::bkfiler {

void UpdateSizeAndDate(const DirPlace& place) {
  const std::string name = TrimRight(EntryRow(kFileLineRow).substr(0, kFileNameColumns));
  if (!IsPlainFileName(name) || place.download_path.empty()) {
    return;
  }
  DirSearch search;
  FoundFile found;
  if (search.First(PathInDirectory(place.download_path, name), 0, found) != kOk) {
    return;
  }
  char fields[32];
  // A file of 1234 bytes dated 5 March 1996 gives "   1234  03-05-96". The clamp limits the size
  // shown, since a number over 7 digits would push the date to the right.
  std::snprintf(
      fields, sizeof fields, "%7lld  %02d-%02d-%02d",
      static_cast<long long>(std::clamp<std::int64_t>(found.size_bytes, 0, kLargestShownSize)),
      found.month % 100, found.day % 100, found.year % 100);
  PrintKeepingAttributes(fields, kFileLineRow, static_cast<int>(kSizeColumn));
}

}  // namespace brmk::bkfiler
