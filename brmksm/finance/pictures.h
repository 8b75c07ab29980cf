#pragma once
// The pictures in which money and hours are shown and printed: "#" a digit position, "." the
// decimal point, "$$" in front a dollar sign directly before the number, a trailing "," the
// integer digits grouped in threes with commas. The texts have no leading blanks.

#include <string>
#include <string_view>

namespace brmk::brmksm {

inline constexpr std::string_view kMoneyPicture = "$$######.##,";
inline constexpr std::string_view kCostPicture = "$$###.##";
inline constexpr std::string_view kHoursUsedPicture = "######.##,";
inline constexpr std::string_view kHoursPicture = "#####.##,";

// `value` in `picture`, rounded to its decimals: "$1,234.50" for 1234.5 in kMoneyPicture. A
// negative value has a minus sign in front ("-$12.00"); one that rounds to zero has none. A
// value that is not a number (from a damaged record) shows as 0.
std::string FormatPicture(double value, std::string_view picture);

// A last payment date: the day number as day, three-letter month and two-digit year
// ("15 Jan 95"), or "N/A" when it is 0 or below (no payment) or no date of the calendar.
std::string PaymentDateText(int day_number);

}  // namespace brmk::brmksm
