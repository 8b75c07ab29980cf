#pragma once
// What the Edit Users form and the user searches keep while they run.

#include <cstdint>
#include <string>
#include <vector>

namespace brmk::brmksm {

struct UserFormState {
  bool second_page = false;  // the second page is shown
  bool new_user = false;     // set by Add User until the next command
  // The first page with its empty fields, taken when the page is first drawn.
  std::vector<std::uint8_t> saved_screen;
};

UserFormState& UserForm();

enum class SearchMode { kText, kSecurityLevel };
enum class SearchProgress { kNone, kSearching, kFound };

struct UserSearchState {
  std::string last_name;            // entered at the name prompt, for Alt+L
  std::int32_t index_position = 0;  // index record of the last name match; 0 when none
  bool found_by_name = false;       // the user shown was found through the name prompt
  SearchMode mode = SearchMode::kText;
  std::string text;  // the text searched for, or the security level as typed
  SearchProgress progress = SearchProgress::kNone;
  std::int32_t shown_record = 0;  // the record shown before the search started
};

UserSearchState& UserSearch();

}  // namespace brmk::brmksm
