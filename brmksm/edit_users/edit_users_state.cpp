/*
 * Keeps the form's state and the searches' state in function-local statics, built on first call
 * and shared by every caller.
 */
#include "brmksm/edit_users/edit_users_state.h"

namespace brmk::brmksm {

UserFormState& UserForm() {
  static UserFormState state;
  return state;
}

UserSearchState& UserSearch() {
  static UserSearchState state;
  return state;
}

}  // namespace brmk::brmksm
