/*
 * Checks timed notices by running them in a HeadlessSession whose script supplies keys, waits and
 * screen dumps. A dump taken in the middle of the wait shows the notice itself, while Video()
 * after Run shows what it left behind. The tests also cover which keys survive the notice and how
 * many ticks the discarding takes.
 */
#include "console/ui/timed_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "common/clock.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/ui/screen_cells.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

constexpr std::string_view kText = " ALL Nodes must be down to perform this function! ";

TimedNotice BoxedNotice() {
  // The cleared area reaches one row and two columns beyond the frame on each side, which leaves a
  // blank margin in the box's attribute. The 50 characters of text take columns 15 to 64, inside
  // the frame's sides at 14 and 66.
  return {.saved = ScreenRect{11, 1, 15, kScreenColumns},
          .box = NoticeBox{{11, 12, 15, 68}, {12, 14, 14, 66}, 3, 0x5E},
          .text = kText,
          .row = 13,
          .column = 15,
          .attribute = 0x74,
          .ticks = 54};
}

void DrawScreen() {
  for (int row = 1; row <= kScreenRows; ++row) {
    // The attribute is the row number, so row 15 has 0x0F, the value expected just outside the box
    // later on.
    PrintAt(std::string(kScreenColumns, static_cast<char>('a' + row)), row, 1, row);
  }
  Locate(3, 4, false);
}

TEST(TimedNotice, ShowsBoxAndTextSoundsTheToneAndPutsTheScreenBack) {
  // The dump has to fall within the notice's 54 ticks, or it would show the restored screen.
  test::HeadlessSession session("{wait 20}{dump}");
  DrawScreen();
  const VideoMemory before = Video();
  ASSERT_FALSE(session.Run([] { ShowTimedNotice(BoxedNotice()); }));
  EXPECT_EQ(Video(), before);
  EXPECT_EQ(Cursor().row, 3);
  ASSERT_EQ(session.Tones().size(), 4u);
  EXPECT_EQ(session.Tones()[0].frequency_hz, 300);

  ASSERT_EQ(session.Dumps().size(), 1u);
  const test::ScreenDump shown = test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_EQ(shown.TextAt(13, 15, static_cast<int>(kText.size())), kText);
  EXPECT_EQ(shown.AttrAt(13, 15), "74");
  EXPECT_EQ(shown.TextAt(12, 14, 2), "╒═");
  EXPECT_EQ(shown.TextAt(13, 14, 1), "│");
  EXPECT_EQ(shown.AttrAt(12, 14), "5E");
  EXPECT_EQ(shown.TextAt(11, 12, 3), "   ");
  EXPECT_EQ(shown.AttrAt(15, 68), "5E");
  EXPECT_EQ(shown.AttrAt(15, 69), "0F");  // outside the box: the screen under it
}

TEST(TimedNotice, ThrowsAwayEveryKeyTypedWhileItIsShownEscIncluded) {
  // Esc and x come before the notice is up (during the tone), Esc, Enter and z while it is
  // shown, y after it.
  test::HeadlessSession session("{Esc}x{wait 20}{Esc}{Enter}{wait 10}z{wait 40}y");
  std::vector<int> after;
  ASSERT_TRUE(session.Run([&] {
    ShowTimedNotice(BoxedNotice());
    // This loop never returns by itself, so here Run is expected to be true, unlike in the tests
    // whose callback returns. Whatever the notice failed to discard would be collected ahead of
    // 'y'.
    for (;;) {
      after.push_back(WaitKey());
    }
  }));
  EXPECT_EQ(after, (std::vector<int>{'y'}));
}

TEST(TimedNotice, WithoutASavedAreaTheTextStays) {
  test::HeadlessSession session;
  // Neither `saved` nor `box` is set, so ShowTimedNotice only prints the text and waits.
  const TimedNotice notice = {.text = "Search was unsuccessful!",
                              .row = 22,
                              .column = 28,
                              .attribute = 0x71,
                              .error_tone = false,
                              .ticks = 36};
  ASSERT_FALSE(session.Run([&] { ShowTimedNotice(notice); }));
  EXPECT_EQ(RowText(22, 28, 51), "Search was unsuccessful!");
  EXPECT_EQ(AttributeAt(22, 28), 0x71);
  EXPECT_TRUE(session.Tones().empty());
}

TEST(TimedNotice, DiscardingLetsTheTicksPass) {
  test::HeadlessSession session;
  const std::int64_t start = TickCount();
  // The 36 single-tick waits in DiscardKeysFor give the lower bound.
  ASSERT_FALSE(session.Run([] { DiscardKeysFor(36); }));
  // The ticks of the notice, and at most one more for a late Esc.
  EXPECT_GE(TickCount() - start, 36);
  EXPECT_LE(TickCount() - start, 37);
}

}  // namespace
}  // namespace brmk
