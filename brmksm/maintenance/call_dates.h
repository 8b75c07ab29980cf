#pragma once
// The dates inside user records (date last called, expiration date) are yymmdd texts with a
// two-digit year. Compared as texts, every date from 2000 on would order before every date of
// the 1900s; compared by CallDateKey they order as dates: a year below 80 is 20yy, 80 to 99 is
// 19yy (as in the DIR files). The stored texts never change.

#include <array>
#include <string_view>

namespace brmk::brmksm {

// An eight-byte key whose byte order is the order of the dates.
using CallDateKey = std::array<char, 8>;

// The key of a yymmdd text (its first six characters; missing ones count as blanks): six digits
// give the four-digit year and mmdd ("991231" gives "19991231", "000101" gives "20000101").
// "000000" (never called), and any text that is not six digits, gives "00" and the text, so
// that it orders before every date, blanks before "000000".
CallDateKey KeyOfCallDate(std::string_view yymmdd);

}  // namespace brmk::brmksm
