// The Edit Users form on the headless console, against real user files. Every key that leaves
// a field is followed by a {wait 1}: the editors flush the keyboard when a field is left.
#include "brmksm/edit_users/edit_users.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/fields/date_field.h"
#include "brmksm/program/program_state.h"
#include "brmksm/tests/edit_users_bbs.h"
#include "common/day_numbers.h"
#include "common/text.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;
using test::EditUsersBbs;

// `n` times Down with the wait after it: to field n of a page.
std::string Downs(int n) {
  // The count starts from the name, where a page opens: on the first page one Down reaches the
  // city, five the security level, six the deleted field, seven the expiration date, eight the
  // date last called and eleven the times called.
  std::string keys;
  for (int i = 0; i < n; ++i) {
    keys += "{Down}{wait 1}";
  }
  return keys;
}

// The offset is 0-based, as in the record layout. The record must hold at least offset + width
// bytes, since the iterators are not checked.
std::string Text(const b::Bytes& record, int offset, int width) {
  return std::string(record.begin() + offset, record.begin() + offset + width);
}

// Works both ways: a shorter text is filled with blanks, and a longer one would be cut to the
// width.
std::string Padded(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// What one scripted run of the form leaves behind. The result means something only when waited is
// false, because RunUserForm has not returned while it still waits for a key.
struct FormRun {
  bool waited = false;  // the form still waited for a key when the keys ran out
  FormResult result;
  brmk::test::ScreenDump screen;
  std::vector<brmk::test::ScreenDump> dumps;
  std::size_t tones = 0;
};

// Loads the program state from the files of the BBS and then runs the form on the script. Each
// call loads afresh, so a second run on the same BBS starts from what the first one wrote. Display
// kind 7 is colour and 6 monochrome, which Load has to be told as well.
FormRun RunForm(const EditUsersBbs& bbs, std::int32_t current, const std::string& script,
                int display_kind = 7) {
  brmk::test::HeadlessSession session(script, display_kind);
  bbs.Load(current, display_kind == 6);
  FormRun run;
  run.waited = session.Run([&] { run.result = RunUserForm(); });
  run.screen = session.Parsed();
  // The dumps keep the order of the {dump} marks in the script, so dumps[0] belongs to the first
  // mark; the screen above is the state at the end of the run.
  for (const std::string& dump : session.Dumps()) {
    run.dumps.push_back(brmk::test::ParseScreenDump(dump));
  }
  run.tones = session.Tones().size();
  return run;
}

TEST(MovedRecord, WrapsPastEitherEnd) {
  using enum ScreenCommand;
  struct Case {
    ScreenCommand command;
    std::int32_t current, count, moved;
  };
  const std::vector<Case> cases = {
      {kNextRecord, 4, 10, 5},      {kNextRecord, 10, 10, 1},  {kPreviousRecord, 4, 10, 3},
      {kPreviousRecord, 1, 10, 10}, {kForward20, 495, 500, 1}, {kForward20, 480, 500, 500},
      {kBack20, 21, 500, 1},        {kBack20, 5, 500, 500},    {kFirstRecord, 7, 10, 1},
      {kLastRecord, 7, 10, 10},     {kSearch, 7, 10, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MovedRecord(c.command, c.current, c.count), c.moved)
        << static_cast<int>(c.command) << " from " << c.current;
  }
}

TEST(EditUsersForm, MovesShowTheUserTheyLeadTo) {
  struct Case {
    int count;
    std::int32_t start;
    const char* keys;
    std::int32_t shown;
  };
  // These follow the same wrapping rules, but through real keys and the redrawn screen. The last
  // case moves from a field further down the page, to show that the move does not depend on
  // standing in the name.
  const std::vector<Case> cases = {
      {5, 5, "{PgDn}", 1},
      {5, 1, "{PgUp}", 5},
      {5, 3, "{PgDn}", 4},
      {500, 495, "{C-PgDn}", 1},
      {500, 5, "{C-PgUp}", 500},
      {500, 30, "{C-PgUp}", 10},
      {5, 3, "{A-t}", 1},
      {5, 3, "{A-b}", 5},
      {5, 5, "{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{PgDn}", 1},
  };
  for (const Case& c : cases) {
    EditUsersBbs bbs(c.count);
    const FormRun run = RunForm(bbs, c.start, c.keys);
    ASSERT_TRUE(run.waited) << c.keys;
    EXPECT_EQ(Program().current_record, c.shown) << c.keys;
    EXPECT_EQ(run.screen.TextAt(5, 20, 25), Padded("USER " + std::to_string(c.shown), 25))
        << c.keys;
    char line[32];
    // Two numbers of width 5 around the four characters of the word in between give the 14 columns
    // read from the screen.
    std::snprintf(line, sizeof line, "%5d of %5d", c.shown, c.count);
    EXPECT_EQ(run.screen.TextAt(5, 62, 14), line) << c.keys;
  }
}

TEST(EditUsersForm, AMoveWritesTheUserFirstWhenAFieldWasEnteredOrChanged) {
  struct Case {
    const char* keys;
    bool written;
  };
  // Only moving about, as with Down, leaves the record unwritten. Enter and Tab count as entering
  // a field even when its value stays the same, and this holds on the second page too. In the last
  // case Left stays inside the name, so the change comes from Del alone.
  const std::vector<Case> cases = {
      {"{PgDn}", false},
      {"{Down}{wait 1}{PgDn}", false},
      {"{Enter}{wait 1}{PgDn}", true},
      {"{Tab}{wait 1}{PgDn}", true},
      {"{F2}{wait 1}{Enter}{wait 1}{PgDn}", true},
      {"{Right}{Del}{Left}{PgDn}", true},
  };
  for (const Case& c : cases) {
    std::vector<b::UserFields> users = {test::NumberedUser(1), test::NumberedUser(2),
                                        test::NumberedUser(3)};
    // This makes a write visible without changing any field: the form writes back only the low
    // three bits, so byte 182 tells whether record 2 was written at all.
    users[1].flags = 0xFF;  // written back as 07
    EditUsersBbs bbs(users);
    RunForm(bbs, 2, c.keys);
    EXPECT_EQ(bbs.UsersRecord(2)[182], c.written ? 0x07 : 0xFF) << c.keys;
    EXPECT_EQ(Program().current_record, 3) << c.keys;
  }
}

TEST(EditUsersForm, AMoveOnTheSecondPageShowsTheNextUsersSecondPage) {
  EditUsersBbs bbs(3);
  // The page survives the move: F2 opens the second page of user 1, and Page Down shows the second
  // page of user 2 rather than going back to the first.
  const FormRun run = RunForm(bbs, 1, "{F2}{wait 1}{PgDn}");
  ASSERT_TRUE(run.waited);
  EXPECT_EQ(Program().current_record, 2);
  EXPECT_EQ(run.screen.TextAt(6, 6, 13), "Alias       :");
  EXPECT_EQ(run.screen.TextAt(7, 20, 40), Padded("STREET 2", 40));
  EXPECT_EQ(run.screen.TextAt(5, 20, 25), Padded("USER 2", 25));
}

TEST(EditUsersForm, DeletedYesMakesTheSecurityLevelZero) {
  struct Case {
    const char* typed;
    char deleted;
    int level;
  };
  for (const Case& c : {Case{"y", 'Y', 0}, Case{"x", 'N', 11}}) {
    EditUsersBbs bbs(2);
    // The deleted field is one character wide, so the typed letter fills it and the editor leaves
    // it without Enter. The dump then shows the level as already redrawn, before Page Down writes
    // the record.
    const FormRun run = RunForm(bbs, 1, Downs(6) + c.typed + "{wait 1}{dump}{PgDn}");
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0].TextAt(11, 20, 1), std::string(1, c.deleted)) << c.typed;
    EXPECT_EQ(run.dumps[0].TextAt(10, 20, 3), c.level == 0 ? "  0" : " 11") << c.typed;
    // User 1 starts with level 10 + 1 = 11. A y is stored as Y and takes the level to 0, while an
    // x ends up as N and leaves 11 in place.
    const b::Bytes record = bbs.UsersRecord(1);
    EXPECT_EQ(record[224], c.deleted) << c.typed;
    EXPECT_EQ(record[107], c.level) << c.typed;
  }
}

TEST(EditUsersForm, ASecurityLevelAbove255IsEditedAgain) {
  EditUsersBbs bbs(2);
  // The level is stored in a single byte, so 300 can't be kept. Its three digits fill the field
  // and leave it, which triggers the check; the field then opens again, and 25, being a digit
  // short of the width, needs Enter to leave.
  const FormRun run =
      RunForm(bbs, 1, Downs(5) + "{A-c}300{wait 1}{dump}{A-c}25{Enter}{wait 1}{PgDn}");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(10, 20, 3), "300");
  // 0E is the attribute of a field under edit; a field that has been left on the colour display
  // shows 71 instead.
  EXPECT_EQ(run.dumps[0].AttrAt(10, 20), "0E") << "the field is being edited again";
  EXPECT_EQ(bbs.UsersRecord(1)[107], 25);
}

TEST(EditUsersForm, ExpireDatesAreCheckedAndStoredAsYymmdd) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // The user starts with 960101, so that result means the typed date was refused. Dashes are
  // accepted for slashes, and a month of 00 passes with day 31 and is stored as 950031. The
  // all-zero date is stored as it is, but 01/01/00 is refused.
  const std::vector<Case> cases = {
      {"02/29/95", "960101"},  // 1995 has no February 29: the stored date stays
      {"02/29/96", "960229"}, {"00/00/00", "000000"}, {"13/01/95", "960101"},
      {"12-25-95", "951225"}, {"00/31/95", "950031"}, {"04/31/95", "960101"},
      {"01/01/00", "960101"},
  };
  for (const Case& c : cases) {
    EditUsersBbs bbs(2);
    RunForm(bbs, 1, Downs(7) + "{A-c}" + c.typed + "{wait 1}{PgDn}");
    EXPECT_EQ(Text(bbs.UsersRecord(1), 185, 6), c.stored) << c.typed;
  }
}

TEST(EditUsersForm, ADateTypedIsShownAsMmDdYyOrLeftAsTyped) {
  EditUsersBbs bbs(2);
  // Each date has eight characters and fills its field, so the cursor moves on by itself. The
  // second Alt+C therefore clears the date last called on row 13, not the expiration date on row
  // 12.
  const FormRun run =
      RunForm(bbs, 1, Downs(7) + "{A-c}12-25-95{wait 1}{dump}" + "{A-c}99/99/99{wait 1}{dump}");
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[0].TextAt(12, 20, 8), "12/25/95");
  EXPECT_EQ(run.dumps[1].TextAt(13, 20, 8), "99/99/99") << "an invalid date stays as typed";
}

TEST(EditUsersForm, LastCalledAndBirthDatesAreStored) {
  EditUsersBbs bbs(2);
  RunForm(bbs, 1, Downs(8) + "{A-c}07/04/96{wait 1}{PgDn}");
  EXPECT_EQ(Text(bbs.UsersRecord(1), 87, 6), "960704");

  struct Case {
    const char* typed;
    int day_number;
  };
  // The birth date is kept as a 16-bit day number, not as text like the other two dates. A date
  // that does not exist, such as February 30, is stored as -32768.
  for (const Case& c : {Case{"07/04/76", b::DayNumber(1976, 7, 4)}, Case{"02/30/90", -32768}}) {
    EditUsersBbs second(2);
    RunForm(second, 1, "{F2}{wait 1}" + Downs(7) + "{A-c}" + c.typed + "{wait 1}{PgDn}");
    EXPECT_EQ(GetInt16(second.UsersRecord(1).data() + 387), c.day_number) << c.typed;
  }
}

TEST(EditUsersForm, ANewSecurityLevelAddsTheAutomaticRegistrationsItReaches) {
  struct Case {
    const char* level;
    std::uint8_t registrations;
  };
  // Bit n of the byte stands for conference n. Level 60 reaches the 50 that conference 1 asks for,
  // so bits 0, 1 and 2 give 07; levels 40 and 11 do not, which leaves bits 0 and 2, or 05.
  for (const Case& c : {Case{"60", 0x07}, Case{"40", 0x05}, Case{"11", 0x05}}) {
    EditUsersBbs bbs(2);
    std::vector<Conference> conferences(3);
    conferences[1].required_security_level = 50;
    bbs.small().dir().WriteBytes("BBS/SIGS/SIG0000.@@@", b::SigFile(conferences, 300));
    // The map names all three conferences, so the required level of conference 1 is the one thing
    // that tells the cases apart. Both SIG files have to be in place before RunForm, whose Load
    // reads the SIG data.
    bbs.small().dir().WriteBytes("BBS/SIGS/SIG0000.sec", b::ConferenceBitMap(3, {0, 1, 2}));
    RunForm(bbs, 1, Downs(5) + "{A-c}" + c.level + "{Enter}{wait 1}{PgDn}");
    // SIG user records of 3 conferences: 16 bytes, the registration map at byte 14.
    EXPECT_EQ(bbs.File("BBS/BKSYS/sig0000.usr").at(14), c.registrations) << c.level;
  }
}

TEST(EditUsersForm, TheSecondPageAndBackLeaveTheFirstPageAsItWas) {
  EditUsersBbs bbs(2);
  const FormRun run = RunForm(bbs, 1, "{wait 1}{dump}{F2}{wait 1}{dump}{F2}{wait 1}");
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[1].TextAt(9, 6, 13), "City        :");
  // The screen after the second F2 is compared with the first dump on every row, in text and in
  // attributes, so anything the second page leaves behind shows up.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(run.screen.Text(row), run.dumps[0].Text(row)) << row;
    EXPECT_EQ(run.screen.Attrs(row), run.dumps[0].Attrs(row)) << row;
  }
}

TEST(EditUsersForm, TimesCalledAbove32767Becomes32766AndIsEditedAgain) {
  EditUsersBbs bbs(2);
  // 40000 fills the five columns and leaves the field, but doesn't fit the signed 16-bit number in
  // the file. The form puts 32766 in its place and opens the field again; the Enter then accepts
  // that value.
  const FormRun run = RunForm(bbs, 1, Downs(11) + "{A-c}40000{wait 1}{dump}{Enter}{wait 1}{PgDn}");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(6, 67, 5), "32766");
  EXPECT_EQ(run.dumps[0].AttrAt(6, 67), "0E");
  EXPECT_EQ(GetInt16(bbs.UsersRecord(1).data() + 108), 32766);
}

TEST(EditUsersForm, AddUserThenEscWithoutANameWritesNothing) {
  EditUsersBbs bbs(3);
  const b::Bytes before = bbs.File("BBS/USERS");
  // The blank form already counts the new user, as record 4 of 4. Esc has to take this back:
  // neither file grows, and the record count is 3 again.
  const FormRun run = RunForm(bbs, 2, "{A-a}{wait 1}{dump}{Esc}");
  EXPECT_FALSE(run.waited);
  EXPECT_EQ(run.result.end, FormEnd::kNamePrompt);
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(5, 62, 14), "    4 of     4");
  EXPECT_EQ(run.dumps[0].TextAt(13, 20, 8), "05/15/96") << "today as the date last called";
  EXPECT_EQ(run.dumps[0].TextAt(5, 20, 25), std::string(25, ' '));
  EXPECT_EQ(bbs.File("BBS/USERS"), before);
  EXPECT_EQ(bbs.File("BBS/QXUSERS.INF").size(), 3u * 400);
  EXPECT_EQ(Program().user_files.record_count, 3);
  EXPECT_EQ(Program().added_users, "");
}

TEST(EditUsersForm, AddUserWithANameWritesANewRecordFromABlankOne) {
  EditUsersBbs bbs(3);
  const FormRun run = RunForm(bbs, 2, "{A-a}{wait 1}new guy{Enter}{wait 1}{Esc}");
  // Once a user has been added, Esc ends the form with kMainMenu; without an addition it would be
  // kNamePrompt.
  EXPECT_EQ(run.result.end, FormEnd::kMainMenu) << "an index rebuild is due";
  ASSERT_EQ(bbs.File("BBS/USERS").size(), 4u * 400);
  const b::Bytes record = bbs.UsersRecord(4);
  EXPECT_EQ(Text(record, 0, 25), Padded("NEW GUY", 25));
  EXPECT_EQ(Text(record, 25, 24), std::string(24, ' '));
  EXPECT_EQ(Text(record, 87, 6), "960515") << "today is stored as the date last called";
  EXPECT_EQ(record[99], 'Z');
  EXPECT_EQ(record[107], 0);
  EXPECT_EQ(record[110], 23);
  EXPECT_EQ(record[224], 'N');
  EXPECT_EQ(GetInt16(record.data() + 389), 4);
  // The bytes with no field on the form must not carry over from user 2, whose record was on
  // screen when Alt+A was pressed.
  EXPECT_EQ(Text(record, 93, 5), std::string(5, '\0')) << "kept bytes start blank";
  EXPECT_EQ(Text(record, 185, 6), std::string(6, '\0')) << "no expiration date";
  EXPECT_EQ(bbs.File("BBS/QXUSERS.INF").size(), 4u * 400);
  EXPECT_EQ(bbs.UsersRecord(2), b::UsersRecord(test::NumberedUser(2))) << "user 2 untouched";
}

TEST(EditUsersForm, ANameChangeWhileANodeHasACallerIsPutBack) {
  EditUsersBbs bbs(2);
  bbs.NodeInUse();
  // The refusal comes when the name field is left, not when the record is written. The old name is
  // back on screen before Page Down, so the move that follows writes USER 1.
  const FormRun run = RunForm(bbs, 1, "{A-c}bob{Enter}{wait 100}{dump}{PgDn}");
  EXPECT_GE(run.tones, 4u) << "the error tone";
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(5, 20, 25), Padded("USER 1", 25));
  EXPECT_EQ(run.dumps[0].AttrAt(5, 20), "0E") << "the name is edited again";
  EXPECT_EQ(Text(bbs.UsersRecord(1), 0, 25), Padded("USER 1", 25));
  EXPECT_FALSE(Program().name_changed);
}

TEST(EditUsersForm, ANameChangeOnTheSecondPageIsNotChecked) {
  EditUsersBbs bbs(2);
  bbs.NodeInUse();
  // The name is the first field of the second page too, so after F2 Alt+C clears it at once. The
  // caller on node 1 is the same as in the test before, yet here the new name reaches the file.
  const FormRun run = RunForm(bbs, 1, "{F2}{wait 1}{A-c}bob{Enter}{wait 1}{PgDn}");
  EXPECT_EQ(run.tones, 0u);
  EXPECT_EQ(Text(bbs.UsersRecord(1), 0, 25), Padded("BOB", 25));
  EXPECT_TRUE(Program().name_changed);
}

TEST(EditUsersForm, AddUserIsRefusedWhileANodeHasACaller) {
  EditUsersBbs bbs(2);
  bbs.NodeInUse();
  // After the refusal the cursor is still at the start of the city, where the x overwrites the C
  // of CITY 1. The file must not have grown beyond two records.
  const FormRun run = RunForm(bbs, 1, "{Down}{wait 1}{A-a}{wait 100}x{Enter}{wait 1}{PgDn}");
  EXPECT_GE(run.tones, 4u);
  EXPECT_EQ(bbs.File("BBS/USERS").size(), 2u * 400);
  EXPECT_EQ(Text(bbs.UsersRecord(1), 25, 24), Padded("XITY 1", 24))
      << "editing went on in the city field";
}

TEST(EditUsersForm, DeleteWritesTheRecordBufferWithDeletedYes) {
  EditUsersBbs bbs(2);
  const FormRun run = RunForm(bbs, 2, "{A-d}{wait 1}");
  // Alt+D does not leave the form: the same user stays on screen, and the form waits for the next
  // key.
  ASSERT_TRUE(run.waited);
  const b::Bytes record = bbs.UsersRecord(2);
  EXPECT_EQ(record[224], 'Y');
  EXPECT_EQ(record[107], 12) << "the level reaches the file with the next write";
  EXPECT_EQ(run.screen.TextAt(10, 20, 3), "  0");
  EXPECT_EQ(run.screen.TextAt(11, 20, 1), "Y");
}

TEST(EditUsersForm, ShowsEveryFieldInItsFormat) {
  b::UserFields user = test::NumberedUser(1);
  // This and the minutes below lie outside what the form shows: 31000 calls appear as 30000, and
  // 2000 minutes as 0.
  user.times_called = 31000;
  user.minutes_today = 2000;
  user.files_downloaded_today = 12;
  user.total_bytes_downloaded = 123456789;
  user.flags = 0x05;  // private files OK and stealth
  user.messages_left = 42;
  user.alias = "THE ALIAS";
  EditUsersBbs bbs({user});
  const FormRun colour = RunForm(bbs, 1, "{wait 1}{dump}{F2}{wait 1}");
  ASSERT_EQ(colour.dumps.size(), 1u);
  const brmk::test::ScreenDump& first = colour.dumps[0];
  EXPECT_EQ(first.TextAt(2, 28, 25), "│ EDIT USER INFORMATION │");
  EXPECT_EQ(first.TextAt(5, 6, 14), "Name        : ");
  EXPECT_EQ(first.TextAt(5, 48, 28), "Record Number     1 of     1");
  EXPECT_EQ(first.TextAt(6, 20, 24), Padded("CITY 1", 24));
  EXPECT_EQ(first.TextAt(6, 48, 24), "Times Called     : 30000");
  EXPECT_EQ(first.TextAt(10, 20, 3), " 11");
  EXPECT_EQ(first.TextAt(12, 20, 8), "01/01/96");
  EXPECT_EQ(first.TextAt(13, 20, 8), "01/01/95");
  EXPECT_EQ(first.TextAt(14, 20, 3), "  0") << "minutes outside -100..999";
  EXPECT_EQ(first.TextAt(15, 20, 2), "23");
  EXPECT_EQ(first.TextAt(8, 67, 4), "  12");
  EXPECT_EQ(first.TextAt(13, 67, 9), "123456789");
  EXPECT_EQ(first.TextAt(14, 48, 22), "Private Files OK   : Y");
  EXPECT_EQ(first.TextAt(15, 48, 22), "Private Files Avail: N");
  EXPECT_EQ(first.TextAt(21, 6, 20), "<Alt F> User Finance");
  EXPECT_EQ(first.TextAt(23, 30, 21), " Press <ESC> to Exit ");
  // Columns 20 and 43 are the first and last of the 24 columns of the city, so the colour must
  // cover the whole field and not just its text.
  for (int column : {20, 43}) {
    EXPECT_EQ(first.AttrAt(6, column), "71") << column;
  }
  EXPECT_EQ(first.AttrAt(6, 67), "71");

  const brmk::test::ScreenDump& second = colour.screen;
  EXPECT_EQ(second.TextAt(5, 20, 6), "USER 1") << "the name stays";
  EXPECT_EQ(second.TextAt(6, 20, 25), Padded("THE ALIAS", 25));
  EXPECT_EQ(second.TextAt(9, 47, 13), "State/Prov : ");
  EXPECT_EQ(second.TextAt(11, 20, 10), "42        ") << "messages left left-aligned";
  EXPECT_EQ(second.TextAt(12, 14, 14), "DOB : " + DayNumberToText(3000));
  EXPECT_EQ(second.TextAt(13, 65, 10), "Stealth: Y");
  EXPECT_EQ(second.TextAt(14, 6, 4), "UC: ");
  EXPECT_EQ(second.TextAt(10, 6, 1), "P");
  EXPECT_EQ(second.TextAt(12, 60, 1), "Y");

  // With no keys the form is drawn and waits in the name field, which is enough to check the
  // monochrome attributes.
  const FormRun mono = RunForm(bbs, 1, "", 6);
  EXPECT_EQ(mono.screen.AttrAt(6, 20), "0F") << "texts bright";
  EXPECT_EQ(mono.screen.AttrAt(10, 22), "07") << "numbers normal";
  EXPECT_EQ(mono.screen.AttrAt(23, 3), "07");
}

TEST(EditUsersForm, CommentsKeepTheirHiddenEndUnlessTheyAreChanged) {
  EditUsersBbs bbs(1);
  b::Bytes qx = bbs.File("BBS/QXUSERS.INF");
  // The field shows 66 columns, but the record keeps 70 bytes of comment, so TAIL is never on
  // screen.
  const std::string comment = std::string(66, 'C') + "TAIL";
  std::copy(comment.begin(), comment.end(), qx.begin() + 172);
  bbs.small().dir().WriteBytes("BBS/QXUSERS.INF", qx);

  // Enter alone marks the form as changed, so the record is written, and the four bytes past the
  // field have to survive that.
  RunForm(bbs, 1, "{F2}{wait 1}" + Downs(9) + "{Enter}{wait 1}{PgDn}");
  EXPECT_EQ(Text(bbs.QxRecord(1), 172, 70), comment);

  // Once the text itself is changed, the stored comment is what the field showed, X and 65 times
  // C, and the last four of the 70 bytes become blanks.
  RunForm(bbs, 1, "{F2}{wait 1}" + Downs(9) + "{Home}X{Enter}{wait 1}{PgDn}");
  EXPECT_EQ(Text(bbs.QxRecord(1), 172, 70), "X" + std::string(65, 'C') + std::string(4, ' '));
}

TEST(EditUsersForm, EscGoesBackToTheNamePromptWhenNoUserWasAdded) {
  EditUsersBbs bbs(2);
  const FormRun run = RunForm(bbs, 1, "{Esc}");
  EXPECT_FALSE(run.waited);
  EXPECT_EQ(run.result.end, FormEnd::kNamePrompt);
}

TEST(CheckDateText, MonthsDaysAndYears) {
  struct Case {
    const char* typed;
    const char* date;
  };
  // An empty result means the date is invalid, while empty or blank input counts as no date and
  // gives 00/00/00. Separators may be dashes or missing. Month 00 passes with a day, as in
  // 00/31/95, but day 00 with a month does not.
  const std::vector<Case> cases = {
      {"02/29/95", ""},         {"02/29/96", "02/29/96"}, {"00/00/00", "00/00/00"},
      {"13/01/95", ""},         {"12-25-95", "12/25/95"}, {"122595", "12/25/95"},
      {"00/31/95", "00/31/95"}, {"04/31/95", ""},         {"04/30/95", "04/30/95"},
      {"01/01/00", ""},         {"01/00/95", ""},         {"", "00/00/00"},
      {"        ", "00/00/00"}, {"02/28/95", "02/28/95"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckDateText(c.typed), c.date) << c.typed;
  }
}

}  // namespace
}  // namespace brmk::brmksm
