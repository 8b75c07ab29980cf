#include "console/ui/press_a_key.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

TEST(PressAKey, WaitsForAKeyAndPutsTheSavedScreenBack) {
  for (const PressAKeyRows rows : {PressAKeyRows::kCleared, PressAKeyRows::kKept}) {
    test::HeadlessSession session("{dump}q");
    for (int row = 1; row <= kScreenRows; ++row) {
      PrintAt(std::string(kScreenColumns, '#'), row, 1, 0x1E);
    }
    Locate(4, 9, false);
    const VideoMemory before = Video();
    int key = 0;
    ASSERT_FALSE(session.Run([&] {
      SavedScreenArea saved;
      ClearBox(12, 1, 17, kScreenColumns, 0x07);  // the dialogue
      Locate(13, 40, true);
      key = PressAKey(saved, rows);
      // Back already when PressAKey returns.
      EXPECT_EQ(Video(), before);
    }));
    EXPECT_EQ(key, 'q');
    // The cursor set before the area was saved, not the visible one the dialogue left at row 13.
    EXPECT_EQ(Cursor().row, 4);
    EXPECT_FALSE(Cursor().visible);
    const test::ScreenDump shown = test::ParseScreenDump(session.Dumps().at(0));
    EXPECT_EQ(shown.TextAt(25, 34, 13), " Press a Key ");
    EXPECT_EQ(shown.AttrAt(25, 34), "F1");
    const bool cleared = rows == PressAKeyRows::kCleared;
    EXPECT_EQ(shown.TextAt(24, 1, 3), cleared ? "   " : "###");
    // Column 1 lies left of the prompt, so its attribute tells whether row 25 was cleared.
    EXPECT_EQ(shown.AttrAt(25, 1), cleared ? "07" : "1E");
  }
}

}  // namespace
}  // namespace brmk
