#pragma once
// The standard layout of a phone field: whatever separators a caller typed, the digits of the
// 13-character field are laid out by their count.

#include <string>
#include <string_view>

namespace brmk::brmksm {

inline constexpr std::size_t kPhoneFieldWidth = 13;

// The 13-character field for the digits "0"-"9" of `field` (every other character dropped), by
// their count k (blanks shown as _; Dx-y are digits x to y):
//   0-4  D1-k then blanks          5  _D1_D2-5      6  _D1-3_D4-6      7  _D1-3_D4-7
//   8    D1-4_D5-8                 9  _D1-3_D4-6-D7-9_                10  _D1-3_D4-6-D7-10
//   11   D1-4_D5-7-D8-11          12  D1-8-D9-12                      13  D1-13
// each padded with blanks to 13 characters. Only the first 13 characters of `field` count.
std::string StandardPhoneLayout(std::string_view field);

}  // namespace brmk::brmksm
