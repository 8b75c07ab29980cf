// Item D: a text anywhere in the DIR files of the SIG, every occurrence highlighted.

#include <optional>
#include <string>

#include "bkfiler/locate/dir_files_scan.h"
#include "bkfiler/locate/locate_items.h"
#include "bkfiler/locate/search_prompt.h"
#include "bkfiler/screen/list_frame.h"
#include "console/console.h"
#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

namespace {

constexpr int kIntroAttribute = 0x0A;

}  // namespace

Flow LocateTextInDirs() {
  SavedScreenArea before;
  DrawScreenFrame();
  PrintAt("This  function  will  search  ALL the  DIR  files  found", 7, 12, kIntroAttribute);
  PrintAt("in the DIR.LST files for the Text or you have specified.", 8, 12, kIntroAttribute);
  const std::optional<std::string> text =
      AskSearchText({"Enter Text to search DIR files for ? ", 13, 10, 30});
  if (text) {
    ScanSigDirFiles(*text, ScanFor::kText, before);
  }
  return kBackToMenu;
}

}  // namespace brmk::bkfiler
