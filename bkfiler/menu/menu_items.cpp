#include "bkfiler/menu/menu_items.h"

#include "bkfiler/edit/edit_dir_files.h"

namespace brmk::bkfiler {

Flow RunMenuItem(int item) {
  if (item == 1) {
    return EditDirFiles();
  }
  // The other items have no screens here: they come back to the menu at once.
  return kBackToMenu;
}

}  // namespace brmk::bkfiler
