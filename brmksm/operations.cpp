#include "brmksm/operations.h"

namespace brmk::brmksm {

// The screens behind these menu items are not part of the program yet; choosing one returns
// to the main menu.

Flow EditUsers() {
  return kBackToMenu;
}

Flow CreateUserIndexFiles() {
  return kBackToMenu;
}

Flow PackUsers(bool /*confirm*/) {
  return kBackToMenu;
}

Flow PurgeUsers() {
  return kBackToMenu;
}

Flow DefineEditors() {
  return kBackToMenu;
}

Flow PrintUserRecords() {
  return kBackToMenu;
}

Flow SortUserRecords(std::optional<BatchSort> /*batch_sort*/) {
  return kBackToMenu;
}

Flow StandardizePhoneFormats() {
  return kBackToMenu;
}

Flow SelectSig() {
  return kBackToMenu;
}

}  // namespace brmk::brmksm
