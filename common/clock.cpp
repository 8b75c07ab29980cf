/*
 * Serves ticks, date and time from the installed ClockSource, or from one built on the host clocks
 * when none is installed. TickCount, TicksSinceMidnight and CurrentDateTime ask Clock() on every
 * call, so a new source takes effect at once. The two calendar conversions are plain arithmetic
 * and read no clock.
 */
#include "common/clock.h"

#include <time.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace brmk {

namespace {

// 18.2065 ticks a second, as a ratio of integers so that no precision is lost.
constexpr std::int64_t kTicksPerTenThousandSeconds = 182065;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

class RealClock final : public ClockSource {
 public:
  std::int64_t Ticks() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Divides by 10000 last, so fractions of a tick survive the sum: 1.5 s gives 182065 + 91032 =
    // 273097, hence 27 ticks.
    return (now.tv_sec * kTicksPerTenThousandSeconds +
            now.tv_nsec * kTicksPerTenThousandSeconds / kNanosecondsPerSecond) /
           10000;
  }

  LocalDateTime Now() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    LocalDateTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
    result.weekday = local.tm_wday;
    return result;
  }

  void SleepTicks(std::int64_t ticks) override {
    // Fixed once, so that repeated sleeps do not add up their errors.
    std::int64_t target = Ticks() + ticks;
    // The sleep may end early (a signal) or just before the counter steps; sleep again for
    // what is left, rounded up to whole nanoseconds.
    for (std::int64_t left = ticks; left > 0; left = target - Ticks()) {
      std::int64_t scaled = left * 10000;
      // The remainder is below 182065, which keeps the result under one second as nanosleep
      // requires. One tick gives 54,925,439 ns.
      std::int64_t nanoseconds = ((scaled % kTicksPerTenThousandSeconds) * kNanosecondsPerSecond +
                                  kTicksPerTenThousandSeconds - 1) /
                                 kTicksPerTenThousandSeconds;
      timespec pause{static_cast<time_t>(scaled / kTicksPerTenThousandSeconds),
                     static_cast<long>(nanoseconds)};
      nanosleep(&pause, nullptr);
    }
  }
};

ClockSource* installed_clock = nullptr;

// Made on first use, so that it exists whenever another module's start-up code asks for it.
ClockSource& RealClockInstance() {
  static RealClock real_clock;
  return real_clock;
}

}  // namespace

ClockSource& Clock() {
  return installed_clock != nullptr ? *installed_clock : RealClockInstance();
}

void SetClockSource(ClockSource* source) {
  // Just the pointer is kept, so the source must live until it is replaced.
  installed_clock = source;
}

std::int64_t TickCount() {
  return Clock().Ticks();
}

std::int64_t TicksSinceMidnight() {
  LocalDateTime now = Clock().Now();
  // The 64-bit factor matters for the next product: 23:59:59.99 is 8,639,999 hundredths, which
  // becomes 1,573,041 ticks.
  std::int64_t hundredths =
      ((now.hour * 60 + now.minute) * 60 + now.second) * std::int64_t{100} + now.hundredths;
  return hundredths * kTicksPerTenThousandSeconds / 1'000'000;
}

LocalDateTime CurrentDateTime() {
  return Clock().Now();
}

long long DaysFromCivil(long long year, int month, int day) {
  // Counts years from March, so that a leap day comes last and shifts no later month.
  year -= month <= 2 ? 1 : 0;
  // Rounds down for negative years too, keeping year_of_era in 0..399.
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long year_of_era = year - era * 400;
  const long long day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // For 1 January 1970 the era is 4 and day_of_era 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(long long days, LocalDateTime& date) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long day_of_era = days - era * 146097;
  // The corrections take out leap days before dividing: day 1460, a 29 February, gives 1459 / 365
  // = 3 and stays in its year.
  const long long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long long day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long long month_index = (5 * day_of_year + 2) / 153;
  date.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  date.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
}

}  // namespace brmk
