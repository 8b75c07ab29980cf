// Print User Records: the three layouts and the listing byte for byte, the print screen on the
// headless console, and the output through a real printer pipe (BRMK_LPTn = "|command").
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "brmksm/edit_users/edit_users.h"
#include "brmksm/print/print_layouts.h"
#include "brmksm/print/print_screen.h"
#include "brmksm/print/print_user_records.h"
#include "brmksm/program/program_state.h"
#include "brmksm/tests/edit_users_bbs.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;
using test::EditUsersBbs;

// Sets the width exactly: shorter text is filled with blanks and longer text is cut.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string Spaces(std::size_t count) {
  return std::string(count, ' ');
}

// Must be defined before kTrailer, which is built from it: within one file such constants are
// initialized in the order they stand.
const std::string kRule(79, '-');

// The header of page `page` on 05/15/96, the day of the headless clock.
std::string Header(int page) {
  // The date takes 8 columns, the title 19 and the two gaps 21 each, so "Page:" follows 69
  // characters. The page number has a blank after it.
  return "\r\n\r\n05/15/96" + Spaces(21) + "User Record Listing" + Spaces(21) +
         "Page: " + std::to_string(page) + " \r\n\r\n\r\n";
}

// Layout A of NumberedUser(i): no phones.
std::string ShortLineOf(int i) {
  char level[8];
  // The level runs from 10 to 209, so it fits three columns and the buffer: user 1 has " 11" and
  // user 200 is back at " 10".
  std::snprintf(level, sizeof level, "%3d", 10 + i % 200);
  return Padded("USER " + std::to_string(i), 22) + Spaces(2) +
         Padded("CITY " + std::to_string(i), 20) + " " + level + " " + Spaces(13) + Spaces(2) +
         Spaces(13) + "\r\n";
}

const std::string kTrailer = kRule + "\r\n\f\r\n";

// Fixed to the date in the expected headers, so that the layouts can be tested without a console
// clock.
LocalDateTime Today() {
  LocalDateTime today;
  today.year = 1996;
  today.month = 5;
  today.day = 15;
  return today;
}

// Text fields are filled to their full width, as the layouts print them unchanged or cut them. The
// numbers differ from one another so that two swapped fields would show, and the negative minutes
// test the sign.
UserFields AUser() {
  UserFields user;
  user.name = Padded("JOHN Q PUBLIC", 25);
  user.city_state = Padded("DALLAS, TX", 24);
  user.password = Padded("SECRET", 12);
  user.data_phone = "214-555-0100 ";
  user.voice_phone = "214-555-0199 ";
  user.last_called = "05/14/96";
  user.protocol = "Z";
  user.security_level = 50;
  user.times_called = 123;
  user.screen_lines = 23;
  user.files_uploaded = 4;
  user.files_downloaded = 56;
  user.bytes_downloaded_today = 1000;
  user.messages_left = 17;
  user.files_downloaded_today = 2;
  user.private_files_ok = true;
  user.minutes_today = -5;
  user.expiration = "12/31/96";
  user.total_bytes_downloaded = 123456789;
  user.total_bytes_uploaded = 98765;
  user.deleted = "N";
  user.date_of_birth = "07/04/60";
  return user;
}

QxUserFields AnAccount() {
  QxUserFields qx;
  // These amounts fit together: 1234.50 received less 234.50 used leaves 1000.00, which at 2.50 an
  // hour is the 400.00 hours available that the long layout expects. The 93.80 hours used are
  // 234.50 / 2.50.
  qx.total_money_received = 1234.5f;
  qx.money_used = 234.5f;
  qx.cost_per_hour = 2.5f;
  qx.hours_used = 93.8f;
  qx.street1 = Padded("1 MAIN ST", 40);
  qx.street2 = Padded("APT\x1b[2J 4", 40);  // a control code, printed as a blank
  qx.city = Padded("DALLAS", 25);
  qx.state = Padded("TX", 15);
  qx.postal_code = Padded("75201", 10);
  qx.country = Padded("USA", 15);
  qx.sex = "M";
  qx.user_comment = Padded("LIKES CHESS", 70);
  qx.sysop_comment = Padded("PAID BY CHECK", 70);
  return qx;
}

TEST(PrintLayouts, ShortAndExpirationLinesStandInTheirColumns) {
  const UserFields user = AUser();
  // The short line cuts the name from 25 to 22 characters and the city from 24 to 20, and puts the
  // voice phone before the data phone. The expiration line keeps the whole name.
  EXPECT_EQ(ShortLine(user), "JOHN Q PUBLIC         " + Spaces(2) + "DALLAS, TX          " + " " +
                                 " 50 214-555-0199 " + Spaces(2) + "214-555-0100 \r\n");
  EXPECT_EQ(ExpirationLine(user), Padded("JOHN Q PUBLIC", 25) + Spaces(6) + "214-555-0199 " +
                                      Spaces(15) + "12/31/96\r\n");
}

TEST(PrintLayouts, TheLongLayoutHoldsEveryFieldOnThirteenLines) {
  // Each label at its column: the blanks before it fill up to that column.
  const std::string expected =
      kRule + "\r\n" +  //
      "Name: " + Padded("JOHN Q PUBLIC", 25) + Spaces(1) + "C/S: " + Padded("DALLAS, TX", 24) +
      Spaces(1) + "PW: " + Padded("SECRET", 12) + "\r\n" +  //
      "ST1: " + Padded("1 MAIN ST", 40) + Spaces(3) + "City: " + Padded("DALLAS", 25) + "\r\n" +
      "ST2: " + Padded("APT [2J 4", 40) + Spaces(2) + "State: " + Padded("TX", 15) + "\r\n" +
      "Zipc: " + Padded("75201", 10) + Spaces(2) + "Cnty: " + Padded("USA", 15) + Spaces(2) +
      "Dob: 07/04/60" + Spaces(2) + "Sex: M" + Spaces(2) + "Expd: 12/31/96\r\n" +  //
      "UC: " + Padded("LIKES CHESS", 70) + "\r\n" +                                //
      "SC: " + Padded("PAID BY CHECK", 70) + "\r\n" +                              //
      "Dph: 214-555-0100 " + Spaces(2) + "Vph: 214-555-0199 " + Spaces(2) + "Sec: 50 " + Spaces(2) +
      "Deleted: N" + Spaces(2) + "Laston: 05/14/96\r\n" +  //
      "Timeon Today: -5 " + Spaces(3) + "PageLen:  23 " + "Times On:  123 " + Spaces(2) +
      "Prot: Z" + Spaces(2) + "Today DLF: 2 \r\n" +  //
      "Files U/L: 4 " + Spaces(5) + "Files D/L: 56 " + Spaces(4) + "Today DLB: 1000 " + Spaces(6) +
      "Bytes U/L: 98765 \r\n" +  //
      "Bytes D/L: 123456789 " + "Priv Xfer: Y" + Spaces(2) + "Priv Avail: N" + Spaces(2) +
      "Messages Left: 17 \r\n" +  //
      "Total Rcvd: $1,234.50" + Spaces(4) + "Cost Per Hr: $2.50" + Spaces(5) +
      "Hours Used: 93.80\r\n" +  //
      "Hours Avail: 400.00" + Spaces(5) + "Total Money Used: $234.50\r\n";
  // Compared as one string, so a shift of a single blank in any of the thirteen lines fails the
  // test.
  EXPECT_EQ(LongRecord(AUser(), AnAccount()), expected);
}

TEST(PrintLayouts, HoursAvailableWithACostOfZeroPrintZero) {
  QxUserFields qx = AnAccount();
  // The hours available come from a division by this cost. With zero there is nothing to divide
  // by, and the layout prints zero hours instead.
  qx.cost_per_hour = 0;
  const std::string record = LongRecord(AUser(), qx);
  EXPECT_NE(record.find("Hours Avail: 0.00 "), std::string::npos) << record;
}

TEST(PrintLayouts, APageHoldsFiftyThreeOneLineUsersOrFourLongOnes) {
  CurrentUser user;
  user.fields = AUser();
  user.qx = AnAccount();

  // The 54th user is the first that does not fit and must bring a new page with its own header,
  // numbered 2.
  UserListing short_listing(kShortLayout, Today());
  std::string text = short_listing.Begin();
  for (int i = 1; i <= 54; ++i) {
    // The second argument tells the listing that this is the last user, after whom no further page
    // is needed.
    text += short_listing.User(user, i == 54);
  }
  text += short_listing.End();
  const std::string line = ShortLine(user.fields);
  std::string expected = Header(1);
  for (int i = 1; i <= 53; ++i) {
    expected += line;
  }
  // Between pages of one-line users there is only the form feed. The rule appears just once, in
  // the trailer at the end.
  expected += "\f\r\n" + Header(2) + line + kTrailer;
  EXPECT_EQ(text, expected);

  // Four users fill the page exactly and must not be followed by an empty second page; five spill
  // one record onto page 2.
  for (int count : {4, 5}) {
    UserListing long_listing(kLongLayout, Today());
    text = long_listing.Begin();
    for (int i = 1; i <= count; ++i) {
      text += long_listing.User(user, i == count);
    }
    text += long_listing.End();
    const std::string record = LongRecord(user.fields, user.qx);
    expected = Header(1);
    for (int i = 1; i <= 4; ++i) {
      expected += record;
    }
    if (count == 5) {
      // Unlike the short layout, a full page of long records is closed with a rule before its form
      // feed.
      expected += kRule;
      expected += "\r\n\f\r\n";
      expected += Header(2);
      expected += record;
    }
    expected += kTrailer;
    EXPECT_EQ(text, expected) << count << " users";
  }

  // A single user has no header and no trailer with a form feed, just three line ends after the
  // record.
  EXPECT_EQ(SingleUser(user), LongRecord(user.fields, user.qx) + "\r\n\r\n\r\n");
}

// --- The print screen and the printer ---------------------------------------------------------

// A printer command that copies what it is sent into a file, and one that reads everything and
// then fails.
class Printers {
 public:
  explicit Printers(const EditUsersBbs& bbs)
      : output_(bbs.small().Host("printed.txt")), failing_(bbs.small().Host("failing-lp")) {
    // The script reads all its input before it fails, so the writer does not meet a broken pipe
    // and the failure shows only in exit status 3.
    bbs.small().dir().WriteFile("failing-lp", "#!/bin/sh\ncat >/dev/null\nexit 3\n");
    // The execute permission lets the printer command be run by its path.
    chmod(failing_.c_str(), 0755);
    setenv("BRMK_LPT1", ("|" + failing_).c_str(), 1);
    // tee creates its output file as it starts, so the file's existence shows that a listing was
    // sent to LPT2, even an empty one.
    setenv("BRMK_LPT2", ("|tee " + output_).c_str(), 1);
    setenv("BRMK_LPT3", "|/nonexistent/lp", 1);
  }
  // The variables are removed, not set back to earlier values, so a later test starts with these
  // three printers undefined.
  ~Printers() {
    unsetenv("BRMK_LPT1");
    unsetenv("BRMK_LPT2");
    unsetenv("BRMK_LPT3");
  }
  Printers(const Printers&) = delete;
  Printers& operator=(const Printers&) = delete;

  const std::string& output() const { return output_; }

 private:
  std::string output_;
  std::string failing_;
};

struct PrintRun {
  // True when the keys ran out while the body was still waiting for one, false when the body
  // returned by itself.
  bool waited = false;
  Flow flow;
  std::vector<brmk::test::ScreenDump> dumps;
  brmk::test::ScreenDump screen;
  std::size_t tones = 0;
  std::string printed;  // what reached LPT2
  // Tells an empty output file from none at all, which the text alone cannot.
  bool printed_file = false;
};

// Runs `body` on a loaded program state with the printers set.
PrintRun RunPrinting(const EditUsersBbs& bbs, const std::string& script,
                     const std::function<Flow()>& body, std::int32_t current = 1) {
  // Declared first, so the printer variables are set before the body runs and stay set until the
  // result has been gathered.
  Printers printers(bbs);
  brmk::test::HeadlessSession session(script);
  bbs.Load(current);
  PrintRun run;
  run.waited = session.Run([&] { run.flow = body(); });
  for (const std::string& dump : session.Dumps()) {
    run.dumps.push_back(brmk::test::ParseScreenDump(dump));
  }
  run.screen = session.Parsed();
  run.tones = session.Tones().size();
  std::ifstream in(printers.output(), std::ios::binary);
  // Noted before reading. If the file was never created the stream is not open, and the text stays
  // empty without an error.
  run.printed_file = in.is_open();
  run.printed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

PrintRun RunPrintScreen(const EditUsersBbs& bbs, const std::string& script) {
  // The flow is returned through the wrapper, so a test can check that printing leads back to the
  // main menu.
  return RunPrinting(bbs, script, [] { return PrintScreen(); });
}

// To the port field: 3 x Down.
const std::string kToPort = "{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}";

// The range starts out as the whole user file, here records 1 to 7, with layout A and port 1.
TEST(PrintScreen, ShowsTheSettingsReset) {
  EditUsersBbs bbs(7);
  const PrintRun run = RunPrintScreen(bbs, "");
  ASSERT_TRUE(run.waited);
  EXPECT_EQ(run.screen.TextAt(6, 33, 18), "Print User Records");
  EXPECT_EQ(run.screen.TextAt(9, 10, 23), "Starting Record :     1");
  EXPECT_EQ(run.screen.TextAt(10, 12, 21), "Ending Record :     7");
  EXPECT_EQ(run.screen.TextAt(16, 8, 27), "Printing Option (A,B,C) : A");
  EXPECT_EQ(run.screen.TextAt(17, 18, 17), "Parallel Port : 1");
  EXPECT_EQ(run.screen.TextAt(20, 51, 3), "ESC");
  EXPECT_EQ(run.screen.AttrAt(9, 32), "0E") << "editing the first record";
  EXPECT_EQ(run.screen.AttrAt(10, 32), "71");
}

TEST(PrintScreen, PrintsTheRangeThroughARealPipe) {
  EditUsersBbs bbs(3);
  // Typing 2 over the port chooses the tee printer and PgDn starts the listing with the other
  // settings untouched.
  const PrintRun run = RunPrintScreen(bbs, kToPort + "2{wait 1}{PgDn}");
  EXPECT_FALSE(run.waited);
  EXPECT_EQ(run.flow.next, Next::kMainMenu);
  // Layout A for three users on one page. The exact comparison also shows that the trailer comes
  // once, after the last user.
  EXPECT_EQ(run.printed, Header(1) + ShortLineOf(1) + ShortLineOf(2) + ShortLineOf(3) + kTrailer);
  // The counter is left standing at the last record printed.
  EXPECT_EQ(run.screen.TextAt(9, 55, 13), "Printing #: 3");
  EXPECT_EQ(run.screen.AttrAt(20, 51), "AE") << "ESC stops the listing";
  EXPECT_EQ(run.tones, 0u);
}

TEST(PrintScreen, AFirstRecordOfZeroOrPastTheEndPrintsFromRecordOne) {
  for (const char* start : {"0", "9"}) {
    EditUsersBbs bbs(3);
    // Enter moves on to the second field. Two Ups then go back to the first and wrap round to the
    // last, the port, where 2 is typed. With three users, 9 is past the end.
    const PrintRun run =
        RunPrintScreen(bbs, std::string("{A-c}") + start +
                                "{Enter}{wait 1}{Up}{wait 1}{Up}{wait 1}2{wait 1}{PgDn}");
    EXPECT_EQ(run.printed, Header(1) + ShortLineOf(1) + ShortLineOf(2) + ShortLineOf(3) + kTrailer)
        << start;
  }
}

TEST(PrintScreen, ALastRecordBeforeTheFirstIsRefusedAndNothingIsPrinted) {
  EditUsersBbs bbs(6);
  // Both 5 and 3 lie within the six records, so nothing but their order can be the reason for the
  // refusal.
  const PrintRun run = RunPrintScreen(bbs, "{A-c}5{Enter}{wait 1}{A-c}3{Enter}{wait 1}");
  EXPECT_FALSE(run.waited) << "back to the main menu at once";
  EXPECT_GE(run.tones, 4u);
  EXPECT_FALSE(run.printed_file);
}

TEST(PrintScreen, LayoutsOtherThanABCBecomeAAndAreEditedAgain) {
  EditUsersBbs bbs(2);
  // Two Downs reach the option. The d is replaced by A and editing stays there, as the dump shows;
  // c is accepted and moves on to the port, so the 2 that follows needs no Down.
  const PrintRun run = RunPrintScreen(bbs,
                                      "{Down}{wait 1}{Down}{wait 1}d{wait 1}{dump}c{wait 1}"
                                      "2{wait 1}{PgDn}");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(16, 34, 1), "A");
  EXPECT_EQ(run.dumps[0].AttrAt(16, 34), "0E") << "the option is edited again";
  // These users have no phone, so its 13 columns are blank. Together with the gaps of 6 and 15
  // they put the date at column 60.
  EXPECT_EQ(run.printed, Header(1) + Padded("USER 1", 25) + Spaces(6) + Spaces(13) + Spaces(15) +
                             "01/01/96\r\n" + Padded("USER 2", 25) + Spaces(6) + Spaces(13) +
                             Spaces(15) + "01/01/96\r\n" + kTrailer)
      << "layout C";
}

TEST(PrintScreen, EscDuringAListingStopsItAfterTheRecordPrinted) {
  // A key is seen by the poll after a record once a tick has passed: a thousand polls.
  EditUsersBbs bbs(1500);
  // There is no wait after Esc, and none is needed for the listing to end: the key is found by the
  // poll between two records.
  const PrintRun run = RunPrintScreen(bbs, kToPort + "2{wait 1}{PgDn}{wait 1}{Esc}");
  EXPECT_TRUE(run.printed.starts_with(Header(1) + ShortLineOf(1)));
  // A listing that is cut short still gets its rule and form feed, so the last page leaves the
  // printer.
  EXPECT_TRUE(run.printed.ends_with(kTrailer));
  // The blank after the number is part of the padded name. Had the last user been printed, the
  // text would be found.
  EXPECT_EQ(run.printed.find("USER 1500 "), std::string::npos) << "the listing stopped";
}

TEST(PrintScreen, APrinterThatFailsIsToldAndTheProgramGoesOn) {
  struct Case {
    const char* port;
    const char* message;
  };
  // LPT1 opens and takes the listing, and fails only at its end, hence the other wording. LPT3
  // names a command that does not exist, and for LPT4 the test sets no printer at all.
  const std::vector<Case> cases = {
      {"1", "Printing failed: LPT1 reported an error (Device I/O error)."},
      {"3", "Nothing printed: LPT3 cannot be opened (Device unavailable)."},
      {"4", "Nothing printed: LPT4 cannot be opened (Device unavailable)."},
  };
  for (const Case& c : cases) {
    EditUsersBbs bbs(3);
    // The long wait leaves time for the error tone before the dump, and Enter then answers the
    // message.
    const PrintRun run =
        RunPrintScreen(bbs, kToPort + c.port + "{wait 1}{PgDn}{wait 20}{dump}{Enter}");
    ASSERT_EQ(run.dumps.size(), 1u) << c.port;
    EXPECT_TRUE(run.dumps[0].Contains(c.message)) << c.port << "\n" << run.dumps[0].Text(12);
    EXPECT_TRUE(run.dumps[0].Contains("Press a Key")) << c.port;
    EXPECT_GE(run.tones, 4u) << c.port;
    EXPECT_FALSE(run.waited) << c.port << ": a key went on to the main menu";
    EXPECT_EQ(run.flow.next, Next::kMainMenu) << c.port;
  }
}

TEST(PrintShownUser, AltPPrintsTheUserShownInTheLongLayoutWithoutAHeader) {
  EditUsersBbs bbs(3);
  CurrentUser shown;
  // The closing argument makes record 2 the current user, so the test can tell the user shown from
  // the first in the file.
  const PrintRun run = RunPrinting(
      bbs, "{wait 1}{A-p}{wait 1}{dump}",
      [&shown] {
        // Set inside the body, so it takes effect after the program state has been loaded.
        PrintSettingsNow().port = 2;
        RunUserForm();
        return kBackToMenu;
      },
      2);
  // Taken from the program state after the run, so the expected text is built from the very record
  // the form was showing.
  shown = Program().user;
  // The form is still waiting for a key when the script ends, so Alt-P did not close it and the
  // return in the body was not reached.
  ASSERT_TRUE(run.waited);
  EXPECT_EQ(run.printed, SingleUser(shown));
  EXPECT_TRUE(run.printed.starts_with(kRule + "\r\nName: USER 2 ")) << "no header";
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(2, 28, 25), "│ EDIT USER INFORMATION │") << "the form stays";
}

}  // namespace
}  // namespace brmk::brmksm
