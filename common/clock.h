#pragma once
// The clock seam: the BIOS tick counter (18.2065 ticks a second), ticks since midnight, and
// the local date and time. The real source reads the host clock; the headless console installs
// a virtual one so that waits cost no real time.

#include <cstdint>

namespace brmk {

inline constexpr double kTicksPerSecond = 18.2065;

struct LocalDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  int weekday = 0;  // 0 = Sunday
};

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Ticks of a monotonic counter; only differences matter.
  virtual std::int64_t Ticks() = 0;
  virtual LocalDateTime Now() = 0;
  // Waits until the tick counter has advanced by `ticks`.
  virtual void SleepTicks(std::int64_t ticks) = 0;
};

// The source in force (the real clock unless one was installed).
ClockSource& Clock();
// Installs `source` (not owned; nullptr puts the real clock back).
void SetClockSource(ClockSource* source);

std::int64_t TickCount();
// Ticks since local midnight, as the BIOS counts them.
std::int64_t TicksSinceMidnight();
LocalDateTime CurrentDateTime();

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar, and back (the
// year, month and day of `days`, put into `date`; its other fields are left alone).
long long DaysFromCivil(long long year, int month, int day);
void CivilFromDays(long long days, LocalDateTime& date);

}  // namespace brmk
