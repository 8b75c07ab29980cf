#pragma once
// The tokens of the batch switches: the text after the keyword ("/SORT", "/LIST"), split at
// commas, semicolons and blanks. A conference token is a number c or a range c-d ("/SORT
// 1-5,9").

#include <string_view>
#include <vector>

namespace brmk::bkfiler {

struct ConferenceRange {
  int first = 0;
  int last = 0;  // a range whose last number is below its first names no conference
};

// The tokens that follow the first `keyword` of `tail`, in order (none when it is missing);
// runs of separators count as one.
std::vector<std::string_view> TokensAfter(std::string_view tail, std::string_view keyword);

// The conferences of one token, by its numeric value (one without digits is conference 0) and,
// after a "-", the value of the rest.
ConferenceRange RangeOfToken(std::string_view token);

// The ranges of the tokens that follow the first "/SORT" of `tail`, in order.
std::vector<ConferenceRange> SortConferenceRanges(std::string_view tail);

}  // namespace brmk::bkfiler
