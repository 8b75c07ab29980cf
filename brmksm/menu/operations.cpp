#include "brmksm/menu/operations.h"

namespace brmk::brmksm {

// The screens behind these menu items are not part of the program yet; choosing one returns
// to the main menu.

Flow DefineEditors() {
  return kBackToMenu;
}

Flow PrintUserRecords() {
  return kBackToMenu;
}

Flow SelectSig() {
  return kBackToMenu;
}

}  // namespace brmk::brmksm
