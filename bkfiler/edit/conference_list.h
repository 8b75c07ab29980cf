#pragma once
// The conference list of Edit DIR Files: every conference of the current SIG in two columns of
// 19, "No Files This Conference" for one without file areas.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brmk::bkfiler {

// The items: the conference number as four digits, ")   " and the name in 25 columns.
std::vector<std::string> ConferenceItems();

inline constexpr std::string_view kConferenceListTitle = " Select a Conference ";

// Shows the list under `title`, starting on `current`, until Enter or Space chooses a
// conference with files (a conference without them is refused with the error tune) or Esc
// gives up (nothing).
std::optional<int> ChooseConference(int current, std::string_view title = kConferenceListTitle);

}  // namespace brmk::bkfiler
