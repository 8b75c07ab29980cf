#pragma once
// Day numbers and date texts, as the BBS's files store dates. A day number is a signed 16-bit
// count of days with 1 = 1 January 1980 (0 = 31 December 1979, earlier dates negative); a year
// is a leap year when (year - 1900) mod 4 = 0. Valid day numbers run from -29219 (1 January
// 1900) to 31368 (17 November 2065). Date texts are "mm/dd/yy" on screen and "yymmdd" inside
// the USERS record.

#include <cstdint>
#include <string>
#include <string_view>

namespace brmk {

inline constexpr int kFirstValidDayNumber = -29219;
inline constexpr int kLastValidDayNumber = 31368;
// The day number of a date text that is not a date.
inline constexpr std::int16_t kInvalidDayNumber = -32768;
// How a day number outside the valid range is shown.
inline constexpr std::string_view kNoDateText = "00/00/00";

bool IsLeapYear(int year);
// Days of `month` (1-12) in `year`.
int DaysInMonth(int year, int month);

// The day number of a date. Years before 1980 count (year - 1980) div 4 leap days (truncated
// towards zero), years from 1980 on (year - 1977) div 4. Pre: month 1-12, day 1-31.
int DayNumberOfDate(int year, int month, int day);

struct CalendarDate {
  int year = 0, month = 0, day = 0;
};
// The date of a valid day number. Pre: kFirstValidDayNumber <= day_number <= kLastValidDayNumber.
CalendarDate DateOfDayNumber(int day_number);

// "mm/dd/yy" of a day number; kNoDateText outside the valid range.
std::string DayNumberToText(int day_number);
// The day number of an "mm/dd/yy" text (yy is 19yy); kInvalidDayNumber when the text is not
// two digits, "/", two digits, "/" and two digits, or not a date of the calendar.
std::int16_t TextToDayNumber(std::string_view mm_dd_yy);

// "yymmdd" rearranged as "mm/dd/yy", and back; the characters are moved as they are.
// Pre: the texts have 6 and 8 characters.
std::string YymmddToText(std::string_view yymmdd);
std::string TextToYymmdd(std::string_view mm_dd_yy);

}  // namespace brmk
