/*
 * Converts between calendar dates, signed day numbers and two date texts. DayNumberOfDate defines
 * the numbering, and DateOfDayNumber inverts it by calling it on trial years. Both depend on
 * IsLeapYear through DaysInMonth, whose rule must agree with the leap-day division. The yymmdd
 * pair stands apart and only moves characters.
 */
#include "common/day_numbers.h"

#include <array>
#include <cstdio>

namespace brmk {

namespace {

constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int DayOfYear(int year, int month, int day) {
  int days = day;
  for (int m = 1; m < month; ++m) {
    days += DaysInMonth(year, m);
  }
  return days;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int TwoDigits(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

bool IsLeapYear(int year) {
  return (year - 1900) % 4 == 0;
}

int DaysInMonth(int year, int month) {
  if (month == 2 && IsLeapYear(year)) {
    return 29;
  }
  // The month is not checked: anything outside 1 to 12 reads beyond the table.
  return kMonthDays[month - 1];
}

int DayNumberOfDate(int year, int month, int day) {
  // Integer division truncates towards zero, as the leap-day count requires.
  const int leap_days = year < 1980 ? (year - 1980) / 4 : (year - 1977) / 4;
  // 1 January 1976 gives -1460 - 1 + 1 = -1460; 1 January 1981 gives 365 + 1 + 1 = 367.
  return (year - 1980) * 365 + leap_days + DayOfYear(year, month, day);
}

CalendarDate DateOfDayNumber(int day_number) {
  // Ignoring leap days can make this guess late: day 366 gives 1981, which starts at 367, so the
  // first loop steps back to 1980.
  int year = 1980 + (day_number - 1) / 365;
  while (DayNumberOfDate(year, 1, 1) > day_number) {
    --year;
  }
  while (DayNumberOfDate(year + 1, 1, 1) <= day_number) {
    ++year;
  }
  int remaining = day_number - DayNumberOfDate(year, 1, 1) + 1;
  int month = 1;
  while (month < 12 && remaining > DaysInMonth(year, month)) {
    remaining -= DaysInMonth(year, month);
    ++month;
  }
  return {year, month, remaining};
}

std::string DayNumberToText(int day_number) {
  if (day_number < kFirstValidDayNumber || day_number > kLastValidDayNumber) {
    return std::string(kNoDateText);
  }
  const CalendarDate date = DateOfDayNumber(day_number);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month, date.day, date.year % 100);
  return text;
}

std::int16_t TextToDayNumber(std::string_view mm_dd_yy) {
  if (mm_dd_yy.size() != 8) {
    return kInvalidDayNumber;
  }
  for (std::size_t at : {0, 1, 3, 4, 6, 7}) {
    if (!IsDigit(mm_dd_yy[at])) {
      return kInvalidDayNumber;
    }
  }
  if (mm_dd_yy[2] != '/' || mm_dd_yy[5] != '/') {
    return kInvalidDayNumber;
  }
  const int month = TwoDigits(mm_dd_yy, 0);
  const int day = TwoDigits(mm_dd_yy, 3);
  const int year = 1900 + TwoDigits(mm_dd_yy, 6);
  // The month is tested first because DaysInMonth indexes by it. "02/29/00" passes, as 1900 counts
  // as a leap year.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return kInvalidDayNumber;
  }
  // Years 1900 to 1999 give -29219 to 7305, so the cast loses nothing.
  return static_cast<std::int16_t>(DayNumberOfDate(year, month, day));
}

std::string YymmddToText(std::string_view yymmdd) {
  std::string text;
  // substr throws std::out_of_range when the text ends before a start position.
  text.append(yymmdd.substr(2, 2)).append("/").append(yymmdd.substr(4, 2)).append("/");
  text.append(yymmdd.substr(0, 2));
  return text;
}

std::string TextToYymmdd(std::string_view mm_dd_yy) {
  std::string yymmdd;
  yymmdd.append(mm_dd_yy.substr(6, 2)).append(mm_dd_yy.substr(0, 2)).append(mm_dd_yy.substr(3, 2));
  return yymmdd;
}

}  // namespace brmk
