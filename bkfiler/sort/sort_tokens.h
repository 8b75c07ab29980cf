#pragma once
// The conferences that "/SORT" names: the tokens after the keyword, separated by commas,
// semicolons and blanks, each a conference number c or a range c-d ("/SORT 1-5,9").

#include <string_view>
#include <vector>

namespace brmk::bkfiler {

struct ConferenceRange {
  int first = 0;
  int last = 0;  // a range whose last number is below its first names no conference
};

// The ranges of the tokens that follow the first "/SORT" of `tail`, in order. A token counts by
// its numeric value (one without digits is conference 0); runs of separators count as one.
std::vector<ConferenceRange> SortConferenceRanges(std::string_view tail);

}  // namespace brmk::bkfiler
