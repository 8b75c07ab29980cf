/*
 * Tests the clock functions twice: first with a hand-set source installed through SetClockSource,
 * where results are exact, then with the real clock, where ranges and a minimum advance are
 * checked. The first test removes its source before it ends, because that source is a local object
 * and the second test needs the real clock.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace brmk {
namespace {

class FixedClock final : public ClockSource {
 public:
  std::int64_t Ticks() override { return ticks; }
  LocalDateTime Now() override { return now; }
  // Sleeping just moves the counter, so the test does not wait: 1000 + 18 gives 1018.
  void SleepTicks(std::int64_t wait_ticks) override { ticks += wait_ticks; }

  std::int64_t ticks = 1000;
  LocalDateTime now;
};

TEST(Clock, AnInstalledSourceIsUsedUntilRemoved) {
  FixedClock fixed;
  SetClockSource(&fixed);
  EXPECT_EQ(&Clock(), &fixed);
  EXPECT_EQ(TickCount(), 1000);
  Clock().SleepTicks(18);
  EXPECT_EQ(TickCount(), 1018);

  struct Row {
    int hour, minute, second, hundredths;
    std::int64_t ticks;
  };
  // Fractions of a tick are dropped: one second is 18.2065 ticks and gives 18.
  const Row rows[] = {
      {0, 0, 0, 0, 0},           {0, 0, 1, 0, 18}, {0, 1, 0, 0, 1092},  // 60 * 18.2065 = 1092.39
      {12, 0, 0, 0, 786520},      // 43200 * 18.2065 = 786520.8
      {23, 59, 59, 99, 1573041},  // the last tick before midnight
  };
  for (const Row& row : rows) {
    fixed.now.hour = row.hour;
    fixed.now.minute = row.minute;
    fixed.now.second = row.second;
    fixed.now.hundredths = row.hundredths;
    EXPECT_EQ(TicksSinceMidnight(), row.ticks) << row.hour << ":" << row.minute;
  }
  fixed.now.year = 1996;
  EXPECT_EQ(CurrentDateTime().year, 1996);

  SetClockSource(nullptr);
  EXPECT_NE(&Clock(), &fixed);
}

TEST(Clock, TheRealClockTicksAndTellsLocalTime) {
  std::int64_t before = TickCount();
  Clock().SleepTicks(2);
  std::int64_t after = TickCount();
  EXPECT_GE(after - before, 2);
  EXPECT_LT(after - before, 18 * 30);  // generous: only a stuck clock fails

  std::time_t host = std::time(nullptr);
  std::tm local{};
  localtime_r(&host, &local);
  LocalDateTime now = CurrentDateTime();
  EXPECT_EQ(now.year, local.tm_year + 1900);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.hundredths, 0);
  EXPECT_LT(now.hundredths, 100);
  EXPECT_GE(now.weekday, 0);
  EXPECT_LT(now.weekday, 7);
  EXPECT_GE(TicksSinceMidnight(), 0);
  // A full day is 86400 * 18.2065 = 1573041.6 ticks, just under this bound.
  EXPECT_LT(TicksSinceMidnight(), 1573043);
}

}  // namespace
}  // namespace brmk
