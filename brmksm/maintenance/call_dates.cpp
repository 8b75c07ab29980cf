/*
 * Makes a date key by putting two century digits before the six characters given, padded with
 * blanks if short.
 */
#include "brmksm/maintenance/call_dates.h"

#include <algorithm>

namespace brmk::brmksm {

CallDateKey KeyOfCallDate(std::string_view yymmdd) {
  std::array<char, 6> text;
  text.fill(' ');
  std::copy_n(yymmdd.begin(), std::min<std::size_t>(yymmdd.size(), text.size()), text.begin());
  const bool digits =
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const bool never = std::string_view(text.data(), text.size()) == "000000";
  CallDateKey key;
  if (!digits || never) {
    key[0] = key[1] = '0';
  } else {
    // The first digit of the year is enough to choose: "79" becomes 2079, "80" becomes 1980.
    const bool before_2000 = text[0] >= '8';
    key[0] = before_2000 ? '1' : '2';
    key[1] = before_2000 ? '9' : '0';
  }
  std::copy(text.begin(), text.end(), key.begin() + 2);
  return key;
}

}  // namespace brmk::brmksm
