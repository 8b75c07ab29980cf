/*
 * Asks a yes/no question and, on Yes, collects the files of the download directory into a list for
 * the caller.
 */
#include "bkfiler/edit/include_question.h"

#include <string>

#include "bkfiler/dirdata/locate_file.h"
#include "console/console.h"
#include "console/ui/yes_no.h"

namespace brmk::bkfiler {

std::vector<FoundFile> AskIncludeFilesOnDisk(std::string_view download_path, bool& include) {
  constexpr int kRow = 24;
  ClearBox(kRow, 2, kRow, kScreenColumns - 1, 7);
  const YesNoReply reply = AskYesNo({{true, false},
                                     "Include files found on disk but not in the DIR file? ",
                                     kRow,
                                     10,
                                     0x0E,
                                     64,
                                     0x4F});
  PrintAt(reply.yes ? "Yes" : "No ", kRow, 64, 0x4F);
  // Stays true when the path is empty or no file is found, so an empty list alone does not mean
  // No.
  include = reply.yes;
  std::vector<FoundFile> files;
  if (!include || download_path.empty()) {
    return files;
  }
  DirSearch search;
  FoundFile found;
  // Any error ends the search, the one for no more files included, and what was found so far is
  // returned.
  for (DosError error = search.First(PathInDirectory(download_path, "*.*"), 0, found); error == kOk;
       error = search.Next(found)) {
    files.push_back(found);
  }
  return files;
}

}  // namespace brmk::bkfiler
