#include "bkfiler/menu/menu_items.h"

namespace brmk::bkfiler {

Flow RunMenuItem(int item) {
  switch (item) {
    default:
      // The items whose screens the program does not have return to the menu.
      return kBackToMenu;
  }
}

}  // namespace brmk::bkfiler
