#include "bkfiler/edit/help_screen.h"

#include "bkfiler/program_state.h"
#include "bkfiler_images.h"
#include "console/console.h"
#include "console/ui/saved_area.h"
#include "console/ui/screen_cells.h"

namespace brmk::bkfiler {

int ShowEditorHelp() {
  SavedScreenArea before;
  ShowImage(images::Bkfiler(Program().monochrome ? kHelpMonoImage : kHelpColourImage), 0);
  // The arrows are control codes that the image leaves out.
  PrintKeepingAttributes("\x1A", 14, 13);
  PrintKeepingAttributes("\x1B", 15, 13);
  PrintKeepingAttributes("\x1A", 23, 54);
  Locate(std::nullopt, std::nullopt, false);
  return WaitKey();
}

}  // namespace brmk::bkfiler
