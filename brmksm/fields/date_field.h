#pragma once
// The check of a date typed into a date field of Edit Users.

#include <string>
#include <string_view>

namespace brmk::brmksm {

// The date of a typed text as "mm/dd/yy", or empty when it is not a date. "-" counts as "/" and
// every "/" is removed; a text whose integer value is 0 gives "00/00/00". Otherwise the first six
// characters are month, day and year, two each: the month 0 to 12 (0 counts as a month of 31
// days), the day 1 to the length of the month (February has 29 days when the two-digit year is
// divisible by 4), and the year not 0.
std::string CheckDateText(std::string_view typed);

}  // namespace brmk::brmksm
