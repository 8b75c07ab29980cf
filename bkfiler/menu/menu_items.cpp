/*
 * Turns an item number into the call that carries it out and hands back that call's flow, by which
 * the menu loop decides whether to go on.
 */
#include "bkfiler/menu/menu_items.h"

#include "bkfiler/edit/edit_dir_files.h"
#include "bkfiler/locate/locate_items.h"
#include "bkfiler/settings/settings_dialogue.h"
#include "bkfiler/sig/sig_selection.h"

namespace brmk::bkfiler {

Flow RunMenuItem(int item) {
  switch (item) {
    case 1:
      return EditDirFiles();
    case 2:
      return LocateFileOnDisk();
    case 3:
      return LocateFileInDirs();
    case 4:
      return LocateTextInDirs();
    case 5:
      return EditDefaults();
    case 6:
      return SelectSig();
    // A number outside 1 to 6 does nothing and leads back to the menu.
    default:
      return kBackToMenu;
  }
}

}  // namespace brmk::bkfiler
