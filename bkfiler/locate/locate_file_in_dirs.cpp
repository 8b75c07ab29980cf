// Item C: the entries of every DIR file of the SIG whose file name begins with a text.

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

Flow LocateFileInDirs() {
  SavedScreenArea before;
  DrawScreenFrame();
  PrintAt("This function will search ALL the DIR files specified in the", 5, 10, kIntroAttribute);
  PrintAt("DIR.LST files for the Text or  File Spec you have specified.", 6, 10, kIntroAttribute);
  const std::optional<std::string> text = AskSearchText({"Enter File Spec to locate? ", 9, 10, 12});
  if (text) {
    ScanSigDirFiles(*text, ScanFor::kFileLines, before);
  }
  return kBackToMenu;
}

}  // namespace brmk::bkfiler
