// Item D: a text anywhere in the DIR files of the SIG, every occurrence highlighted.

#include <optional>
#include <string>

#include "bkfiler/locate/dir_files_scan.h"
#include "bkfiler/locate/locate_items.h"
#include "bkfiler/locate/search_prompt.h"
#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

Flow LocateTextInDirs() {
  SavedScreenArea before;
  const std::optional<std::string> text =
      AskSearchText({{"This  function  will  search  ALL the  DIR  files  found",
                      "in the DIR.LST files for the Text or you have specified."},
                     7,
                     12},
                    {"Enter Text to search DIR files for ? ", 13, 10, 30});
  if (text) {
    ScanSigDirFiles(*text, ScanFor::kText, before);
  }
  return kBackToMenu;
}

}  // namespace brmk::bkfiler
