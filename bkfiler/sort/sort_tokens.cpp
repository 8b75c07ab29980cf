/*
 * Splits the text after a batch switch into tokens and reads each as a range of conferences. The
 * tokens are views into `tail`, which must outlive them, and the keyword is matched in its exact
 * case.
 */
#include "bkfiler/sort/sort_tokens.h"

#include "common/text.h"

namespace brmk::bkfiler {

std::vector<std::string_view> TokensAfter(std::string_view tail, std::string_view keyword) {
  constexpr std::string_view kSeparators = ",; ";
  std::vector<std::string_view> tokens;
  const std::size_t at = tail.find(keyword);
  if (at == std::string_view::npos) {
    return tokens;
  }
  std::string_view rest = tail.substr(at + keyword.size());
  while (!rest.empty()) {
    const std::size_t start = rest.find_first_not_of(kSeparators);
    if (start == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(start);
    const std::string_view token = rest.substr(0, rest.find_first_of(kSeparators));
    rest.remove_prefix(token.size());
    tokens.push_back(token);
  }
  return tokens;
}

ConferenceRange RangeOfToken(std::string_view token) {
  const int first = IntegerValue(token);
  // The search starts at the second character, so a leading "-" is not taken for the range mark.
  // "1-5" gives 1 to 5, and "9" gives 9 to 9.
  const std::size_t dash = token.find('-', 1);
  return {first, dash == std::string_view::npos ? first : IntegerValue(token.substr(dash + 1))};
}

std::vector<ConferenceRange> SortConferenceRanges(std::string_view tail) {
  std::vector<ConferenceRange> ranges;
  for (const std::string_view token : TokensAfter(tail, "/SORT")) {
    ranges.push_back(RangeOfToken(token));
  }
  return ranges;
}

}  // namespace brmk::bkfiler
