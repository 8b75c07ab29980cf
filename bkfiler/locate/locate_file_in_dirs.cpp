// Item C: the entries of every DIR file of the SIG whose file name begins with a text.

#include <optional>
#include <string>

#include "bkfiler/locate/dir_files_scan.h"
#include "bkfiler/locate/locate_items.h"
#include "bkfiler/locate/search_prompt.h"
#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

Flow LocateFileInDirs() {
  SavedScreenArea before;
  const std::optional<std::string> text =
      AskSearchText({{"This function will search ALL the DIR files specified in the",
                      "DIR.LST files for the Text or  File Spec you have specified."},
                     5,
                     10},
                    {"Enter File Spec to locate? ", 9, 10, 12});
  if (text) {
    ScanSigDirFiles(*text, ScanFor::kFileLines, before);
  }
  return kBackToMenu;
}

}  // namespace brmk::bkfiler
