// The headless backend: key scripts, exhaustion, dumps and the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/clock.h"
#include "console/console.h"
#include "console/headless_backend.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

using test::HeadlessSession;

// Flattens steps to numbers for comparison. Steps that aren't keys become 1000 plus their kind,
// clear of the key codes used here; their value is dropped, so waits of different length compare
// equal.
std::vector<int> KeyCodes(const std::vector<ScriptStep>& steps) {
  std::vector<int> codes;
  codes.reserve(steps.size());
  for (const ScriptStep& step : steps) {
    codes.push_back(step.kind == ScriptStep::kKey ? step.value : 1000 + step.kind);
  }
  return codes;
}

TEST(KeyScript, NamedKeysAndCharacters) {
  struct Case {
    const char* script;
    std::vector<int> codes;
  };
  // Key names and modifiers ignore case, as {c-k} and {enter} show. A literal opening brace is
  // written {{}, while a closing one stands for itself. Characters beyond ASCII become their CP437
  // codes, so é is 130.
  const std::vector<Case> cases = {
      {"aZ 1", {'a', 'Z', ' ', '1'}},
      {"{Enter}{Esc}{Tab}{S-Tab}{BS}{Space}", {13, 27, 9, -15, 8, 32}},
      {"{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
       {-72, -80, -75, -77, -71, -79, -73, -81, -82, -83}},
      {"{F1}{F10}{F11}{F12}{S-F1}{S-F10}{C-F1}{C-F10}{A-F1}{A-F10}",
       {-59, -68, -133, -134, -84, -93, -94, -103, -104, -113}},
      {"{C-Left}{C-Right}{C-Home}{C-End}{C-PgUp}{C-PgDn}{C-Up}{C-Down}",
       {-115, -116, -119, -117, -132, -118, -141, -145}},
      {"{A-a}{A-J}{A-p}{C-a}{C-Y}{c-k}{enter}", {-30, -36, -25, 1, 25, 11, 13}},
      {"{key -59}{key 200}{{}}", {-59, 200, '{', '}'}},
      {"é╔\r", {130, 201, 13}},
      {"{wait 5}{dump}", {1000 + ScriptStep::kWait, 1000 + ScriptStep::kDump}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(KeyCodes(ParseKeyScript(c.script, &error)), c.codes) << c.script;
    EXPECT_EQ(error, "") << c.script;
  }
}

TEST(KeyScript, ErrorsNameTheProblem) {
  // An error discards the whole script, including good keys in front of it, as in "ab{Enter".
  for (const char* script : {"{Nope}", "ab{Enter", "{wait x}", "{key 0}", "€", "{F13}"}) {
    std::string error;
    EXPECT_TRUE(ParseKeyScript(script, &error).empty()) << script;
    EXPECT_NE(error, "") << script;
  }
}

TEST(KeyScript, FormatGivesTheStepsBack) {
  const std::vector<ScriptStep> steps = ParseKeyScript("ab{{}{Enter}{F1}{wait 7}{dump}é~ ");
  const std::string text = FormatKeyScript(steps);
  // Named keys come back by number and é as {key 130}, so the text differs from the input; parsing
  // it again must still give the same codes.
  EXPECT_EQ(text, "ab{{}{key 13}{key -59}{wait 7}{dump}{key 130}~ ");
  EXPECT_EQ(KeyCodes(ParseKeyScript(text)), KeyCodes(steps));
}

TEST(Exhaustion, RunEndsWhenTheProgramWaitsWithNoKeysLeft) {
  HeadlessSession session("ab");
  std::vector<int> keys;
  // The loop has no exit, so Run can return true just because the third WaitKey ended the program.
  // That call doesn't return, hence two keys in the list.
  EXPECT_TRUE(session.Run([&] {
    for (;;) {
      keys.push_back(WaitKey());
    }
  }));
  EXPECT_EQ(keys, (std::vector<int>{'a', 'b'}));

  HeadlessSession returning("x");
  // Run returns false when the program returns by itself, even with the script used up.
  EXPECT_FALSE(returning.Run([] { EXPECT_EQ(WaitKey(), 'x'); }));
}

TEST(Exhaustion, ProgramThatOnlyPollsIsEndedToo) {
  HeadlessSession session;
  long long polls = 0;
  EXPECT_TRUE(session.Run([&] {
    while (GetKey() == 0) ++polls;
  }));
  // The poll that ends the program doesn't return, so its increment is missing: one less than the
  // product.
  EXPECT_EQ(polls, static_cast<long long>(kIdleTicksBeforeExhausted) * kEmptyPollsPerTick - 1);
}

TEST(Exhaustion, TimedWaitsAloneDoNotEndTheProgram) {
  HeadlessSession session;
  bool finished = false;
  EXPECT_FALSE(session.Run([&] {
    WaitTicks(500);
    EXPECT_EQ(GetKey(), 0);  // a single poll after a long wait is work, not waiting
    finished = true;
  }));
  EXPECT_TRUE(finished);
}

TEST(Dumps, RecordTheScreenAsPresentedAtThatPointOfTheScript) {
  // A dump step runs when the program next waits, not as soon as the key before it is delivered.
  // Key 1 answers the wait on "screen 0"; the program then draws "screen 1" and waits again, and
  // that is what the first dump holds.
  HeadlessSession session("1{dump}2{dump}");
  EXPECT_TRUE(session.Run([] {
    for (int n = 0;; ++n) {
      PrintAt("screen " + std::to_string(n), 1, 1, 0x1F);
      WaitKey();
    }
  }));
  ASSERT_EQ(session.Dumps().size(), 2u);
  const test::ScreenDump first = test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_EQ(first.TextAt(1, 1, 8), "screen 1");
  EXPECT_EQ(first.AttrAt(1, 1), "1F");
  // Column 9 is the first cell past the eight characters of text and must keep the default
  // attribute.
  EXPECT_EQ(first.AttrAt(1, 9), "07");
  EXPECT_EQ(test::ParseScreenDump(session.Dumps()[1]).TextAt(1, 1, 8), "screen 2");
}

TEST(DumpScreen, TextRowsThenAttributeRows) {
  ResetConsole();
  PrintAt("\x01\xC9\xCD", 2, 1, 0x4E);
  const std::string dump = DumpScreen(Video());
  const test::ScreenDump screen = test::ParseScreenDump(dump);
  ASSERT_EQ(screen.text.size(), 25u);
  ASSERT_EQ(screen.attrs.size(), 25u);
  // Three glyphs and 77 spaces fill the 80 columns. The dump is UTF-8, but TextAt counts columns,
  // so column 2 is the second glyph whatever its length in bytes.
  EXPECT_EQ(screen.Text(2), "☺╔═" + std::string(77, ' '));
  std::string attributes = "4E4E4E";
  for (int column = 4; column <= 80; ++column) {
    attributes += "07";
  }
  EXPECT_EQ(screen.Attrs(2), attributes);
  EXPECT_EQ(screen.TextAt(2, 2, 2), "╔═");
  // 25 text rows and 25 attribute rows, with one newline for each.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 50);
}

TEST(VirtualClock, StartsAtAFixedDateAndFollowsTheTicks) {
  // Clears a value inherited from the environment, which would replace the fixed start date.
  unsetenv("BRMK_HEADLESS_NOW");
  {
    HeadlessSession session;
    const LocalDateTime start = CurrentDateTime();
    EXPECT_EQ(start.year, 1996);
    EXPECT_EQ(start.month, 5);
    EXPECT_EQ(start.day, 15);
    EXPECT_EQ(start.hour, 12);
    EXPECT_EQ(start.minute, 0);
    EXPECT_EQ(start.weekday, 3);  // a Wednesday
    // The clock runs at about 18.2 ticks a second, so 1093 ticks carry 12:00:00 just past
    // 12:01:00.
    WaitTicks(1093);              // 60.03 seconds
    const LocalDateTime later = CurrentDateTime();
    EXPECT_EQ(later.minute, 1);
    EXPECT_EQ(later.second, 0);
  }
  // Set before the session is made, and changed again after its block has closed. 19 ticks from
  // the last second of the year cross every field at once: 23:59:59 plus 1.04 seconds is
  // 00:00:00.04 on 1 January 2000, a Saturday (6, counting from Sunday as 0).
  setenv("BRMK_HEADLESS_NOW", "1999-12-31 23:59:59", 1);
  {
    HeadlessSession session;
    WaitTicks(19);  // 1.04 seconds
    const LocalDateTime now = CurrentDateTime();
    EXPECT_EQ(now.year, 2000);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.second, 0);
    EXPECT_EQ(now.hundredths, 4);
    EXPECT_EQ(now.weekday, 6);
  }
  // Keeps the setting from reaching tests that run later in the same process.
  unsetenv("BRMK_HEADLESS_NOW");
}

}  // namespace
}  // namespace brmk
