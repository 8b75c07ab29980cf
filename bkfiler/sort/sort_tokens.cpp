#include "bkfiler/sort/sort_tokens.h"

#include "common/text.h"

namespace brmk::bkfiler {

std::vector<ConferenceRange> SortConferenceRanges(std::string_view tail) {
  constexpr std::string_view kKeyword = "/SORT";
  constexpr std::string_view kSeparators = ",; ";
  std::vector<ConferenceRange> ranges;
  const std::size_t keyword = tail.find(kKeyword);
  if (keyword == std::string_view::npos) {
    return ranges;
  }
  std::string_view rest = tail.substr(keyword + kKeyword.size());
  while (!rest.empty()) {
    const std::size_t start = rest.find_first_not_of(kSeparators);
    if (start == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(start);
    const std::string_view token = rest.substr(0, rest.find_first_of(kSeparators));
    rest.remove_prefix(token.size());
    const int first = IntegerValue(token);
    const std::size_t dash = token.find('-', 1);
    ranges.push_back(
        {first, dash == std::string_view::npos ? first : IntegerValue(token.substr(dash + 1))});
  }
  return ranges;
}

}  // namespace brmk::bkfiler
