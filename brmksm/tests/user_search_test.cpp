// Finding users: the name prompt over the index files, the listing, and the text and level
// searches, on the headless console against real files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brmksm/edit_users/edit_users.h"
#include "brmksm/edit_users/list_users.h"
#include "brmksm/program/program_state.h"
#include "brmksm/tests/edit_users_bbs.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;
using test::EditUsersBbs;

// `waited` holds what Run returned: tests whose script ends with the body still at a prompt or
// form expect true, and the listing test whose body comes back expects false. `dumps` has one
// entry for each {dump} in the script, in order, while `screen` is the state after the last key.
struct ScreenRun {
  bool waited = false;
  brmk::test::ScreenDump screen;
  std::vector<brmk::test::ScreenDump> dumps;
};

// Runs `body` with the program state loaded for Edit Users and `current` as the current
// record (0, as the main menu leaves it, for the name prompt).
ScreenRun RunWith(const EditUsersBbs& bbs, const std::string& script,
                  const std::function<void()>& body, std::int32_t current = 1) {
  brmk::test::HeadlessSession session(script);
  // Loading on every run sets the current record anew, so several runs over one EditUsersBbs don't
  // start where the one before ended. The files themselves are shared between those runs.
  bbs.Load(current);
  ScreenRun run;
  run.waited = session.Run(body);
  run.screen = session.Parsed();
  for (const std::string& dump : session.Dumps()) {
    run.dumps.push_back(brmk::test::ParseScreenDump(dump));
  }
  return run;
}

// Blanks are added up to the width, and a longer text is cut to it. The width must not be
// negative, because the cast would turn it into a huge size.
std::string Padded(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// The name field is 25 columns from row 5, column 20. Its trailing blanks stay in the result, so
// expected names go through Padded.
std::string ShownName(const brmk::test::ScreenDump& screen) {
  return screen.TextAt(5, 20, 25);
}

// Names are placed by position: names[i] becomes record i + 1, so the second name is record 2. The
// index entries and expected record numbers below count on this.
std::vector<b::UserFields> NamedUsers(const std::vector<std::string>& names) {
  std::vector<b::UserFields> users;
  for (std::size_t i = 0; i < names.size(); ++i) {
    b::UserFields user = test::NumberedUser(static_cast<int>(i) + 1);
    user.name = names[i];
    users.push_back(user);
  }
  return users;
}

class NamePromptTest : public ::testing::Test {
 protected:
  NamePromptTest()
      : bbs_(NamedUsers(
            {"ANNE", "SUSAN SMALL", "SAMUEL JONES", "BOB", "SMITH JOHN", "CAROL", "SYSMAN"})) {
    // The numbers are records in the list above. The entry with record 0 contains "SM" too, but no
    // user stands behind it, so a search for "sm" has to pass over it. Only the S index is written
    // here.
    bbs_.WriteIndex('S', {{3, "SAMUEL JONES"},
                          {0, "SMALL EMPTY ENTRY"},
                          {5, "SMITH JOHN"},
                          {2, "SUSAN SMALL"},
                          {7, "SYSMAN"}});
  }
  EditUsersBbs bbs_;
};

// The match is made anywhere in the name and without regard to case: "sm" gives SMITH JOHN, then
// SUSAN SMALL, then SYSMAN, in index order and not record order. SAMUEL JONES has no "SM" and is
// passed over. The fourth search finds the end of the index; the last wait lets its message go
// before the final screen is taken.
TEST_F(NamePromptTest, FindsEachMatchOfTheIndexInTurnThenFails) {
  const ScreenRun run = RunWith(
      bbs_,
      "sm{Enter}{wait 1}{dump}{A-l}{wait 1}{dump}{A-l}{wait 1}{dump}"
      "{A-l}{wait 15}{dump}{wait 60}",
      [] { EditUsers(); }, 0);
  ASSERT_TRUE(run.waited);
  // This has to stop the test on a wrong count, since the lines below index into `dumps`.
  ASSERT_EQ(run.dumps.size(), 4u);
  EXPECT_EQ(ShownName(run.dumps[0]), Padded("SMITH JOHN", 25));
  EXPECT_EQ(run.dumps[0].TextAt(5, 62, 14), "    5 of     7");
  EXPECT_EQ(ShownName(run.dumps[1]), Padded("SUSAN SMALL", 25));
  EXPECT_EQ(ShownName(run.dumps[2]), Padded("SYSMAN", 25));
  EXPECT_EQ(run.dumps[3].TextAt(23, 28, 24), "Search failed this time!");
  EXPECT_EQ(ShownName(run.screen), Padded("SYSMAN", 25)) << "the previous user again";
  EXPECT_EQ(run.screen.TextAt(23, 30, 21), " Press <ESC> to Exit ") << "the frame is drawn again";
}

TEST_F(NamePromptTest, ANameStartingWithADigitIsNeverFound) {
  const ScreenRun run = RunWith(
      bbs_, "1abc{Enter}{wait 15}{dump}{wait 60}", [] { EditUsers(); }, 0);
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(22, 28, 24), "Search was unsuccessful!");
  EXPECT_EQ(run.dumps[0].TextAt(10, 8, 39), "Enter Name. [L]= List users, [Q]= Quit?");
  EXPECT_EQ(ShownName(run.screen), Padded("ANNE", 25)) << "record 1";
  // Unlike a letter without an index, which gets its file created, a digit leaves no file behind.
  EXPECT_FALSE(bbs_.small().dir().Exists("BBS/QXPNDX.1"));
}

// None of the S entries contains "SZZ", so the form opens on record 7, the last one read. BOB is
// record 4 in USERS, yet without an index for B he isn't found and record 1 is shown.
TEST_F(NamePromptTest, ANameNotInItsIndexLeavesTheLastEntryReadAndAMissingIndexIsCreated) {
  const ScreenRun run = RunWith(
      bbs_, "szz{Enter}{wait 60}", [] { EditUsers(); }, 0);
  EXPECT_EQ(ShownName(run.screen), Padded("SYSMAN", 25));

  const ScreenRun missing = RunWith(
      bbs_, "bob{Enter}{wait 60}", [] { EditUsers(); }, 0);
  EXPECT_EQ(ShownName(missing.screen), Padded("ANNE", 25));
  EXPECT_TRUE(bbs_.small().dir().Exists("BBS/QXPNDX.B"));
}

TEST_F(NamePromptTest, TheWindowAndItsColours) {
  const ScreenRun run = RunWith(
      bbs_, "", [] { EditUsers(); }, 0);
  ASSERT_TRUE(run.waited);
  const brmk::test::ScreenDump& s = run.screen;
  EXPECT_EQ(s.TextAt(5, 28, 25), "│ EDIT USER INFORMATION │");
  // Attributes are two hex digits, background then foreground: 1D is the frame and 1E the title
  // text, both on blue.
  EXPECT_EQ(s.AttrAt(5, 28), "1D");
  EXPECT_EQ(s.AttrAt(5, 29), "1E");
  EXPECT_EQ(s.AttrAt(4, 27), "11");
  EXPECT_EQ(s.TextAt(7, 2, 2), "┌─");
  EXPECT_EQ(s.AttrAt(7, 2), "7F");
  EXPECT_EQ(s.AttrAt(7, 29), "08");
  EXPECT_EQ(s.AttrAt(8, 4), "70");
  EXPECT_EQ(s.AttrAt(10, 8), "70");
  EXPECT_EQ(s.AttrAt(10, 20), "71");
  // The prompt starts in column 8 and "Enter Name. " takes 12 columns, so the bracket is at 20 and
  // the L at 21. In the same way [Q] starts at 37 and its letter is at 38.
  EXPECT_EQ(s.AttrAt(10, 21), "7E") << "the L of [L]";
  EXPECT_EQ(s.TextAt(10, 37, 3), "[Q]");
  EXPECT_EQ(s.AttrAt(10, 38), "7E");
  EXPECT_EQ(s.AttrAt(10, 48), "0E") << "the name field";
  EXPECT_EQ(s.AttrAt(12, 1), "71");
  EXPECT_EQ(s.AttrAt(17, 1), "07");
}

TEST_F(NamePromptTest, QOrNothingGoesBackToTheMainMenuAndLShowsTheListing) {
  for (const char* keys : {"q{Enter}", "{Enter}", "L{Enter}{wait 1}{Esc}{wait 1}Q{Enter}"}) {
    // Set afresh for each script, it stays false if EditUsers never comes back or comes back with
    // another destination.
    bool returned = false;
    RunWith(
        bbs_, keys, [&] { returned = EditUsers().next == Next::kMainMenu; }, 0);
    EXPECT_TRUE(returned) << keys;
  }
  const ScreenRun picked = RunWith(
      bbs_, "L{Enter}{wait 1}{Down}{Down}{Enter}{wait 1}", [] { EditUsers(); }, 0);
  EXPECT_EQ(ShownName(picked.screen), Padded("SAMUEL JONES", 25));
}

// A page holds 15 users on rows 7 to 21, so the pages start at 1, 16 and 31. PgUp from the third
// page doesn't land on 16 but shows users 2 to 16; with the bar on user 2, one Down and Enter
// select record 3.
TEST(ListUsers, ThirtyOneUsersOnThreePages) {
  EditUsersBbs bbs(31);
  // ListUsers gives 0 when nobody is picked, so -1 tells a listing that never returned from one
  // that did.
  std::int32_t selected = -1;
  const ScreenRun run =
      RunWith(bbs,
              "{dump}{PgUp}{dump}{PgDn}{dump}{PgUp}{dump}{PgDn}{PgDn}{dump}{PgDn}{dump}"
              "{PgUp}{dump}{Down}{Enter}",
              [&] { selected = ListUsers(); });
  ASSERT_EQ(run.dumps.size(), 7u);
  // Eight characters reach past the number, so "USER 1" can't pass for "USER 16".
  const auto first_on = [](const brmk::test::ScreenDump& s) { return s.TextAt(7, 4, 8); };
  EXPECT_EQ(first_on(run.dumps[0]), "USER 1  ");
  EXPECT_EQ(run.dumps[0].TextAt(21, 4, 7), "USER 15");
  EXPECT_EQ(first_on(run.dumps[1]), "USER 1  ") << "PgUp on the first page is ignored";
  EXPECT_EQ(first_on(run.dumps[2]), "USER 16 ");
  EXPECT_EQ(first_on(run.dumps[3]), "USER 1  ") << "PgUp on the second page";
  EXPECT_EQ(first_on(run.dumps[4]), "USER 31 ");
  EXPECT_EQ(run.dumps[4].TextAt(8, 4, 74), std::string(74, ' '));
  EXPECT_EQ(first_on(run.dumps[5]), "USER 31 ") << "PgDn on the last page is ignored";
  EXPECT_EQ(first_on(run.dumps[6]), "USER 2  ") << "PgUp on the third page";
  EXPECT_EQ(run.dumps[6].TextAt(21, 4, 7), "USER 16");
  EXPECT_EQ(selected, 3);
  EXPECT_EQ(Program().current_record, 3);
}

TEST(ListUsers, TheLineAndTheBar) {
  EditUsersBbs bbs(3);
  const ScreenRun run = RunWith(bbs, "{Down}{Down}{Down}{Up}", [] { ListUsers(); });
  ASSERT_TRUE(run.waited);
  const brmk::test::ScreenDump& s = run.screen;
  EXPECT_EQ(s.TextAt(2, 32, 16), "│ USER LISTING │");
  EXPECT_EQ(s.TextAt(5, 4, 74),
            "USER NAME                     CITY, ST                     SEC    LAST ON ");
  // The columns add up to the 74 of the heading: 25 for the name, 5 blanks, 24 for the city, 8 for
  // the level and 12 for the date.
  EXPECT_EQ(s.TextAt(7, 4, 74),
            Padded("USER 1", 25) + "     " + Padded("CITY 1", 24) + "      11    01/01/95");
  EXPECT_EQ(s.AttrAt(7, 4), "70");
  EXPECT_EQ(s.AttrAt(8, 4), "0E") << "Down twice stops on the last line, Up goes back one";
  EXPECT_EQ(s.AttrAt(8, 77), "0E");
  EXPECT_EQ(s.AttrAt(9, 4), "70");
  EXPECT_EQ(s.TextAt(23, 13, 56), "Press <ENTER> to Continue - <Ctrl+K> or <SPACE> to Abort");
}

// Three users fit on one page, which is therefore also the last. The x ends the listing, Enter is
// the further key it waits for, and the result is 0 with the list cleared from the screen.
TEST(ListUsers, AKeyOnTheLastPageEndsTheListingAfterOneMoreKey) {
  EditUsersBbs bbs(3);
  std::int32_t selected = -1;
  const ScreenRun run = RunWith(bbs, "x{Enter}", [&] { selected = ListUsers(); });
  EXPECT_FALSE(run.waited);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(run.screen.Text(7), std::string(80, ' '));
}

std::vector<b::UserFields> SearchUsersOf(int count) {
  std::vector<b::UserFields> users;
  for (int i = 1; i <= count; ++i) {
    users.push_back(test::NumberedUser(i));
  }
  return users;
}

// Since users[3] is record 4, the cases expect index + 1. "zorr" is in records 6 and 7: the first
// search stops at 6, and Alt-L goes on behind it to 7.
TEST(SearchUsers, TextIsFoundAnywhereInTheRecordAndAltLContinues) {
  std::vector<b::UserFields> users = SearchUsersOf(8);
  users[3].password = "SECRETX";
  users[5].alias = "ZORRO";
  users[6].alias = "ZORRO TOO";
  EditUsersBbs bbs(users);
  struct Case {
    const char* keys;
    std::int32_t found;
  };
  const std::vector<Case> cases = {
      {"{A-s}{wait 1}2{wait 1}ecret{Enter}{wait 1}", 4},
      {"{A-s}{wait 1}2{wait 1}zorr{Enter}{wait 1}", 6},
      {"{A-s}{wait 1}2{wait 1}zorr{Enter}{wait 1}{A-l}{wait 1}", 7},
      {"{A-s}{wait 1}2{wait 1}city 3{Enter}{wait 1}", 3},
  };
  for (const Case& c : cases) {
    const ScreenRun run = RunWith(bbs, c.keys, [] { RunUserForm(); });
    ASSERT_TRUE(run.waited) << c.keys;
    EXPECT_EQ(Program().current_record, c.found) << c.keys;
    EXPECT_EQ(ShownName(run.screen), Padded("USER " + std::to_string(c.found), 25)) << c.keys;
    EXPECT_EQ(run.screen.TextAt(17, 6, 16), "<Alt A> Add User") << "the command lines are back";
  }
}

// The 2 is taken without Enter. The dump catches the first question, and the final screen shows
// the second in its place; that is 26 characters from column 6, which puts the input field at 32.
TEST(SearchUsers, TheQuestionsOnRow18) {
  EditUsersBbs bbs(3);
  const ScreenRun run = RunWith(bbs, "{A-s}{wait 1}{dump}2{wait 1}", [] { RunUserForm(); });
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(18, 10, 47), "(1) Locate Security Level  or (2) Text Search? ");
  EXPECT_EQ(run.dumps[0].AttrAt(18, 10), "70");
  EXPECT_EQ(run.screen.TextAt(18, 6, 26), "Enter text to Search for? ");
  EXPECT_EQ(run.screen.AttrAt(18, 32), "0E");
}

// Records 5 and 6 both have level 0, and the search must stop at the first. It also shows that a
// typed 0 counts as a level to look for.
TEST(SearchUsers, LevelSearchForZeroFindsTheFirstLockedOutUser) {
  std::vector<b::UserFields> users = SearchUsersOf(6);
  users[4].security_level = 0;
  users[5].security_level = 0;
  EditUsersBbs bbs(users);
  RunWith(bbs, "{A-s}{wait 1}1{wait 1}0{Enter}{wait 1}", [] { RunUserForm(); });
  EXPECT_EQ(Program().current_record, 5);
}

// The match is in record 1400, well behind the point where Esc is noticed, so the stopped run
// can't have reached it. Starting from record 2 tells a return to the former user from a fall back
// to record 1.
TEST(SearchUsers, EscDuringALongSearchShowsTheUserShownBefore) {
  std::vector<b::UserFields> users = SearchUsersOf(1500);
  users[1399].alias = "NEEDLE";
  EditUsersBbs bbs(users);
  // The Esc arrives once the search has polled for a tick (1,000 polls): near record 1,000.
  const ScreenRun stopped = RunWith(
      bbs, "{A-s}{wait 1}2{wait 1}needle{Enter}{wait 1}{Esc}{wait 15}{dump}{wait 60}",
      [] { RunUserForm(); }, 2);
  ASSERT_EQ(stopped.dumps.size(), 1u);
  EXPECT_EQ(stopped.dumps[0].TextAt(22, 28, 24), "Search was unsuccessful!");
  EXPECT_EQ(Program().current_record, 2);
  EXPECT_EQ(ShownName(stopped.screen), Padded("USER 2", 25));

  // The same search without Esc proves that the text can be found, so the failure above came from
  // the key.
  RunWith(
      bbs, "{A-s}{wait 1}2{wait 1}needle{Enter}{wait 1}", [] { RunUserForm(); }, 2);
  EXPECT_EQ(Program().current_record, 1400) << "without Esc the search finds it";
}

// Record 3 of 5 is neither the first nor the last, so ending there means the former user was
// restored. The long wait lets the failure message pass before the screen is read.
TEST(SearchUsers, NothingFoundGoesBackToTheUserShownBefore) {
  EditUsersBbs bbs(5);
  const ScreenRun run = RunWith(
      bbs, "{A-s}{wait 1}2{wait 1}nobody{Enter}{wait 60}", [] { RunUserForm(); }, 3);
  EXPECT_EQ(Program().current_record, 3);
  EXPECT_EQ(ShownName(run.screen), Padded("USER 3", 25));
}

}  // namespace
}  // namespace brmk::brmksm
