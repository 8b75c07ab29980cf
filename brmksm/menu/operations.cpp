#include "brmksm/menu/operations.h"

#include "brmksm/program/program_state.h"

namespace brmk::brmksm {

// The screens behind these menu items are not part of the program yet; choosing one returns
// to the main menu.

Flow CreateUserIndexFiles() {
  // Until the index files are built here, a rebuild that is due is dropped, so that the main
  // menu, which runs it before anything else, comes back.
  Program().added_users.clear();
  Program().name_changed = false;
  return kBackToMenu;
}

Flow PackUsers(bool /*confirm*/) {
  return kBackToMenu;
}

Flow PurgeUsers() {
  return kBackToMenu;
}

Flow SortUserRecords(std::optional<BatchSort> /*batch_sort*/) {
  return kBackToMenu;
}

Flow StandardizePhoneFormats() {
  return kBackToMenu;
}

}  // namespace brmk::brmksm
