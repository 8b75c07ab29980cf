/*
 * Pins down the day numbering, in which 1 January 1980 is day 1, and its text forms. Known dates
 * fix single points, a walk through the whole valid range proves there are no gaps or repeats
 * between them, and the remaining tests cover texts and their limits.
 */
#include "common/day_numbers.h"

#include <gtest/gtest.h>

namespace brmk {
namespace {

struct Dated {
  int year, month, day;
  int day_number;
  const char* text;
};

// For 02/29/84, the years 1980 to 1983 hold 366 + 3 * 365 = 1461 days, and 29 February is day 60
// of its year: 1461 + 60 = 1521.
const Dated kDates[] = {
    {1980, 1, 1, 1, "01/01/80"},       {1979, 12, 31, 0, "12/31/79"},
    {1979, 1, 1, -364, "01/01/79"},    {1976, 1, 1, -1460, "01/01/76"},
    {1975, 1, 1, -1825, "01/01/75"},   {1970, 1, 1, -3651, "01/01/70"},
    {1984, 2, 29, 1521, "02/29/84"},   {1999, 12, 31, 7305, "12/31/99"},
    {1900, 1, 1, -29219, "01/01/00"},   // first valid day number
    {1900, 2, 29, -29160, "02/29/00"},  // 1900 counts as a leap year
    {2065, 11, 17, 31368, "11/17/65"},  // last valid day number
};

TEST(DayNumbers, KnownDates) {
  for (const Dated& d : kDates) {
    EXPECT_EQ(DayNumberOfDate(d.year, d.month, d.day), d.day_number) << d.text;
    EXPECT_EQ(DayNumberToText(d.day_number), d.text) << d.day_number;
  }
}

TEST(DayNumbers, EveryValidDayNumberIsTheDayAfterThePrevious) {
  CalendarDate previous = DateOfDayNumber(kFirstValidDayNumber);
  EXPECT_EQ(DayNumberOfDate(previous.year, previous.month, previous.day), kFirstValidDayNumber);
  for (int n = kFirstValidDayNumber + 1; n <= kLastValidDayNumber; ++n) {
    const CalendarDate date = DateOfDayNumber(n);
    ASSERT_EQ(DayNumberOfDate(date.year, date.month, date.day), n);
    const bool next_in_month =
        date.year == previous.year && date.month == previous.month && date.day == previous.day + 1;
    // The previous day must be the last of its month; without that check a jump from 30 January to
    // 1 February would pass.
    const bool next_month =
        date.day == 1 && previous.day == DaysInMonth(previous.year, previous.month) &&
        (date.month == previous.month + 1 ||
         (date.month == 1 && previous.month == 12 && date.year == previous.year + 1));
    ASSERT_TRUE(next_in_month || next_month) << n;
    previous = date;
  }
}

TEST(DayNumbers, TextsOfTheTwentiethCenturyConvertBack) {
  // Stops at 1999 because the text has no century: 1965 and 2065 both show "65", and such a text
  // reads back as 19yy.
  for (int n = kFirstValidDayNumber; n <= DayNumberOfDate(1999, 12, 31); ++n) {
    ASSERT_EQ(TextToDayNumber(DayNumberToText(n)), n) << DayNumberToText(n);
  }
}

TEST(DayNumbers, OutsideTheValidRangeShowsNoDate) {
  // The two days just outside the range, and the ends of a signed 16-bit number.
  for (int n : {-32768, kFirstValidDayNumber - 1, kLastValidDayNumber + 1, 32767}) {
    EXPECT_EQ(DayNumberToText(n), "00/00/00") << n;
  }
}

TEST(DayNumbers, InvalidTextsGiveTheInvalidDayNumber) {
  for (const char* text : {"00/00/00", "13/01/80", "00/10/80", "02/29/79", "04/31/80", "01/00/80",
                           "1/1/80", "01-01-80", "ab/cd/ef", "01/01/8", "", "01/01/800"}) {
    EXPECT_EQ(TextToDayNumber(text), kInvalidDayNumber) << text;
  }
  // Accepted because 1980 is a leap year, where "02/29/79" above is not.
  EXPECT_EQ(TextToDayNumber("02/29/80"), DayNumberOfDate(1980, 2, 29));
}

TEST(DayNumbers, YymmddAndScreenTextsSwapTheirParts) {
  // 1995 had no 29 February: the parts are only moved, not checked as a date.
  EXPECT_EQ(YymmddToText("950229"), "02/29/95");
  EXPECT_EQ(TextToYymmdd("02/29/95"), "950229");
  EXPECT_EQ(YymmddToText("      "), "  /  /  ");
}

}  // namespace
}  // namespace brmk
