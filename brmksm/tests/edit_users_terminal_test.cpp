// Edit Users through a real terminal (tmux, 80 x 25): from the main menu to a changed user and
// back out, with the user file compared byte for byte afterwards.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "brmksm/tests/edit_users_bbs.h"
#include "common/text.h"
#include "tests/support/tmux_driver.h"

namespace brmk::brmksm {
namespace {

using brmk::test::TmuxOptions;
using brmk::test::TmuxSession;

// The shell prints the exit status once the program ends, which is how the test sees ENDED 0 on
// the screen. The final cat keeps the pane alive, so that line can still be captured after the
// program is gone.
std::vector<std::string> ThroughShell() {
  return {"/bin/sh", "-c", std::string("'") + BRMKSM_PATH + "'; echo \"ENDED $?\"; exec cat"};
}

// A field that is left flushes the keyboard: the next key waits until the cursor stands in
// the next field.
bool WaitForCursorRow(TmuxSession& tmux, int row) {
  // Polls every 20 ms for up to 10 seconds on the steady clock, so a change of the wall clock
  // can't shorten or stretch the wait. A hidden cursor doesn't count, even on the right row.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    const brmk::test::TerminalCursor cursor = tmux.Cursor();
    if (cursor.visible && cursor.row == row) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(EditUsersTerminal, ChangingTheCityOfAUserPickedFromTheListingChangesNothingElse) {
  test::EditUsersBbs bbs(4);
  const builders::Bytes users_before = bbs.File("BBS/USERS");
  const builders::Bytes qx_before = bbs.File("BBS/QXUSERS.INF");

  TmuxOptions options;
  options.working_directory = bbs.small().Host("BBS/NODE1");
  // Drive C of the program becomes the root of the test BBS, so it works on the files that
  // bbs.File reads afterwards.
  options.environment = {"BRMK_DRIVES=C=" + bbs.small().dir().path()};
  TmuxSession tmux(ThroughShell(), options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();

  ASSERT_TRUE(tmux.SendText("a"));
  ASSERT_TRUE(tmux.WaitForText("USER LISTING")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText("USER 4")) << tmux.Capture();
  // The listing starts on user 1, so one Down and Enter pick record 2.
  ASSERT_TRUE(tmux.SendKeys({"Down", "Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Record Number     2 of     4")) << tmux.Capture();
  EXPECT_NE(tmux.CaptureRow(5).find("USER 2"), std::string::npos) << tmux.Capture();

  ASSERT_TRUE(WaitForCursorRow(tmux, 5));
  ASSERT_TRUE(tmux.SendKeys({"Down"}));
  ASSERT_TRUE(WaitForCursorRow(tmux, 6)) << "in the city field";
  // Alt+C empties the field first; otherwise the typed text would only overwrite the start of the
  // old city.
  ASSERT_TRUE(tmux.SendKeys({"M-c"}));
  ASSERT_TRUE(tmux.SendText("new city"));
  ASSERT_TRUE(tmux.WaitForText("NEW CITY")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(WaitForCursorRow(tmux, 7)) << "in the password field";
  // Page Down moves to record 3, and that move writes user 2, because Enter in the city field
  // marked the form as changed.
  ASSERT_TRUE(tmux.SendKeys({"NPage"}));
  ASSERT_TRUE(tmux.WaitForText("Record Number     3 of     4")) << tmux.Capture();
  ASSERT_TRUE(WaitForCursorRow(tmux, 5));
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("Enter Name. [L]= List users, [Q]= Quit?")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendText("q"));
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("ENDED 0")) << tmux.Capture();

  const builders::Bytes users_after = bbs.File("BBS/USERS");
  ASSERT_EQ(users_after.size(), users_before.size());
  const std::string city = "NEW CITY" + std::string(16, ' ');
  for (std::size_t i = 0; i < users_after.size(); ++i) {
    // Records are 400 bytes, so record 2 starts at byte 400. Its city is bytes 25 to 48 of the
    // record, which makes file bytes 425 to 448 the only ones allowed to differ.
    const bool in_city = i >= 400 + 25 && i < 400 + 49;
    const std::uint8_t expected = in_city ? city[i - 425] : users_before[i];
    EXPECT_EQ(users_after[i], expected) << "byte " << i % 400 << " of record " << i / 400 + 1;
  }
  EXPECT_EQ(bbs.File("BBS/QXUSERS.INF"), qx_before);
}

TEST(EditUsersTerminal, EscTypedAtTheSearchMessageDoesNotCloseTheForm) {
  test::EditUsersBbs bbs(4);
  const builders::Bytes users_before = bbs.File("BBS/USERS");
  const builders::Bytes qx_before = bbs.File("BBS/QXUSERS.INF");

  TmuxOptions options;
  options.working_directory = bbs.small().Host("BBS/NODE1");
  options.environment = {"BRMK_DRIVES=C=" + bbs.small().dir().path()};
  TmuxSession tmux(ThroughShell(), options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendText("a"));
  ASSERT_TRUE(tmux.WaitForText("USER LISTING")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("Enter Name. [L]= List users, [Q]= Quit?")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendText("nobody"));
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Search was unsuccessful!")) << tmux.Capture();
  // Typed while the message is shown: thrown away with it.
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("Record Number     1 of     4")) << tmux.Capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string screen = tmux.Capture();
  EXPECT_NE(screen.find("Record Number     1 of     4"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Enter Name."), std::string::npos) << screen;
  EXPECT_EQ(bbs.File("BBS/USERS"), users_before);
  EXPECT_EQ(bbs.File("BBS/QXUSERS.INF"), qx_before);
}

// Waits until the terminal's cursor stands at (row, column).
bool WaitForCursor(TmuxSession& tmux, int row, int column) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    const brmk::test::TerminalCursor cursor = tmux.Cursor();
    if (cursor.visible && cursor.row == row && cursor.column == column) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(EditUsersTerminal, APaymentAndARegistrationReachTheFilesAndNothingElseChanges) {
  test::EditUsersBbs bbs(4);
  // No automatic registrations: reading a user changes nothing that a write would store.
  bbs.small().dir().WriteBytes("BBS/SIGS/SIG0000.sec", builders::ConferenceBitMap(3, {}));
  const builders::Bytes users_before = bbs.File("BBS/USERS");
  const builders::Bytes qx_before = bbs.File("BBS/QXUSERS.INF");

  TmuxOptions options;
  options.working_directory = bbs.small().Host("BBS/NODE1");
  options.environment = {"BRMK_DRIVES=C=" + bbs.small().dir().path()};
  TmuxSession tmux(ThroughShell(), options);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendText("a"));
  ASSERT_TRUE(tmux.WaitForText("USER 4")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Down", "Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Record Number     2 of     4")) << tmux.Capture();
  ASSERT_TRUE(WaitForCursorRow(tmux, 5));

  ASSERT_TRUE(tmux.SendKeys({"M-f"}));
  ASSERT_TRUE(tmux.WaitForText("USER FINANCIAL DATA")) << tmux.Capture();
  ASSERT_TRUE(WaitForCursorRow(tmux, 10)) << "in Amount Received";
  ASSERT_TRUE(tmux.SendText("25"));
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Are you Sure (N,y)?")) << tmux.Capture();
  ASSERT_TRUE(WaitForCursor(tmux, 22, 53));
  ASSERT_TRUE(tmux.SendText("y"));
  ASSERT_TRUE(tmux.WaitForText("$25.00")) << tmux.Capture();
  ASSERT_TRUE(WaitForCursorRow(tmux, 11)) << "on to Amount to Debit";
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("EDIT USER INFORMATION")) << tmux.Capture();
  ASSERT_TRUE(WaitForCursorRow(tmux, 5));

  ASSERT_TRUE(tmux.SendKeys({"M-m"}));
  ASSERT_TRUE(tmux.WaitForText("CONFERENCE REGISTRATIONS")) << tmux.Capture();
  ASSERT_TRUE(WaitForCursor(tmux, 10, 35)) << "the mark of conference 0";
  ASSERT_TRUE(tmux.SendText("x"));
  ASSERT_TRUE(WaitForCursor(tmux, 10, 37)) << "on to its co-SysOp mark";
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("EDIT USER INFORMATION")) << tmux.Capture();
  ASSERT_TRUE(WaitForCursorRow(tmux, 5));
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("Enter Name. [L]= List users, [Q]= Quit?")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendText("q"));
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Press <ENTER> to Select or <ESC> to Exit")) << tmux.Capture();
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("ENDED 0")) << tmux.Capture();

  EXPECT_EQ(bbs.File("BBS/USERS"), users_before);
  // QXUSERS.INF: user 2's total received and last payment date (today) alone.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  builders::Bytes qx_expected = qx_before;
  const float received = 25;
  std::memcpy(qx_expected.data() + 400 + 14, &received, sizeof received);
  PutInt16(qx_expected.data() + 400,
           builders::DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
  EXPECT_EQ(bbs.File("BBS/QXUSERS.INF"), qx_expected);
  // The SIG user file of 3 conferences: records of 16 bytes, the registration map at byte 14;
  // only user 2's registration in conference 0.
  builders::Bytes sig_expected(4 * 16, 0);
  sig_expected[16 + 14] = 0x01;
  EXPECT_EQ(bbs.File("BBS/BKSYS/sig0000.usr"), sig_expected);
}

}  // namespace
}  // namespace brmk::brmksm
