// The finance and conference registration screens, entered from Edit Users on the headless
// console against real user files: what they show, what their keys do, and which bytes of
// USERS, QXUSERS.INF and the SIG user file they change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "brmksm/conferences/conference_pages.h"
#include "brmksm/edit_users/edit_users.h"
#include "brmksm/finance/account.h"
#include "brmksm/finance/pictures.h"
#include "brmksm/program/program_state.h"
#include "brmksm/tests/edit_users_bbs.h"
#include "common/text.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;
using test::EditUsersBbs;

// 1996-05-15, the day of the headless clock.
const int kToday = b::DayNumber(1996, 5, 15);

std::string Padded(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

// Copies the four bytes because the offsets need not suit a float in memory; the cost, for one, is
// at offset 2. Given a whole QXUSERS.INF the offset counts from the start of the file, so this
// reads the account of user 1. There is no range check: offset + 4 must lie within the data.
float SingleAt(const b::Bytes& record, int offset) {
  float value = 0;
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

void PutSingle(b::Bytes& bytes, std::size_t offset, float value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A BBS of `users` users whose accounts are given, with no automatic registrations (reading a
// user then changes nothing in memory that a write would store).
class ScreensBbs {
 public:
  // Users beyond the end of `accounts` get a default account. The street is set for each user, so
  // no two records are alike and one written in the wrong place would show. The SIG 0 files are
  // then replaced to give it `conferences` conferences in place of those of the base BBS.
  explicit ScreensBbs(int users, const std::vector<b::ExtendedUserFields>& accounts = {},
                      int conferences = 3)
      : bbs_(users) {
    std::string qx;
    for (int i = 1; i <= users; ++i) {
      b::ExtendedUserFields fields = static_cast<std::size_t>(i) <= accounts.size()
                                         ? accounts[i - 1]
                                         : b::ExtendedUserFields{};
      fields.street1 = "STREET " + std::to_string(i);
      const b::Bytes record = b::QxusersRecord(fields);
      qx.append(record.begin(), record.end());
    }
    bbs_.small().dir().WriteFile("BBS/QXUSERS.INF", qx);
    std::vector<Conference> list(static_cast<std::size_t>(conferences));
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(conferences));
    for (int c = 0; c < conferences; ++c) {
      names.push_back("Conference " + std::to_string(c));
    }
    bbs_.small().dir().WriteBytes("BBS/SIGS/SIG0000.@@@", b::SigFile(list, 300));
    // An empty bit map: no conference is registered automatically.
    bbs_.small().dir().WriteBytes("BBS/SIGS/SIG0000.sec", b::ConferenceBitMap(conferences, {}));
    bbs_.small().dir().WriteFile("BBS/LST/SIG0000.lst", b::TextLines(names));
  }

  const EditUsersBbs& bbs() const { return bbs_; }
  b::Bytes Users() const { return bbs_.File("BBS/USERS"); }
  b::Bytes Qx() const { return bbs_.File("BBS/QXUSERS.INF"); }
  b::Bytes SigUsers() const { return bbs_.File("BBS/BKSYS/sig0000.usr"); }

 private:
  EditUsersBbs bbs_;
};

struct ScreensRun {
  // True when the script ran out with the program still waiting for a key. After an Esc this tells
  // that the user went back to the form and not out of it.
  bool waited = false;
  brmk::test::ScreenDump screen;
  std::vector<brmk::test::ScreenDump> dumps;
  std::size_t tones = 0;
  CursorState cursor;
  // The files after the program state was loaded (the SIG user file created and sized), before
  // the keys.
  b::Bytes users_before, qx_before, sig_users_before;
};

// Loads the program state at record `current`, then runs the form with `script`.
ScreensRun RunScreens(const ScreensBbs& bbs, std::int32_t current, const std::string& script,
                      int display_kind = 7) {
  brmk::test::HeadlessSession session(script, display_kind);
  // The display kind reaches the program twice, through the session and as the monochrome flag
  // here, and the two must agree: 6 is monochrome.
  bbs.bbs().Load(current, display_kind == 6);
  ScreensRun run;
  run.users_before = bbs.Users();
  run.qx_before = bbs.Qx();
  run.sig_users_before = bbs.SigUsers();
  run.waited = session.Run([] { RunUserForm(); });
  run.screen = session.Parsed();
  for (const std::string& dump : session.Dumps()) {
    run.dumps.push_back(brmk::test::ParseScreenDump(dump));
  }
  run.tones = session.Tones().size();
  run.cursor = Cursor();
  return run;
}

// Amounts in the order of the tests' stories: received, used, cost per hour. A last payment of 0
// stands for none and is shown as "N/A".
b::ExtendedUserFields AccountFields(float received, float used, float cost, float hours = 0,
                                    int last_payment = 0) {
  b::ExtendedUserFields fields;
  fields.money_received = received;
  fields.money_used = used;
  fields.cost_per_hour = cost;
  fields.hours_used = hours;
  fields.last_payment_day_number = last_payment;
  return fields;
}

// QXUSERS.INF offsets of the account.
constexpr int kLastPayment = 0;
// The payment day takes the two bytes before this, 0 and 1; the cost and the two amounts are
// singles of four bytes.
constexpr int kCost = 2;
constexpr int kMoneyUsed = 10;
constexpr int kReceived = 14;

// --- Pictures and derived values ------------------------------------------------------------

TEST(Pictures, FloatingDollarDecimalsAndThousands) {
  struct Case {
    double value;
    std::string_view picture;
    const char* text;
  };
  // The edge cases are the sign and the values that are no figure: -0.001 rounds to zero and loses
  // its minus, while NaN and infinity are shown as zero. The cost picture has no thousands comma,
  // so 1234.5 gives "$1234.50" there and "$1,234.50" as money.
  const std::vector<Case> cases = {
      {1234.5, kMoneyPicture, "$1,234.50"},
      {0, kMoneyPicture, "$0.00"},
      {999999.994, kMoneyPicture, "$999,999.99"},
      {-12, kMoneyPicture, "-$12.00"},
      {-0.001, kMoneyPicture, "$0.00"},
      {12.5, kCostPicture, "$12.50"},
      {1234.5, kCostPicture, "$1234.50"},
      {1234567.126, kHoursUsedPicture, "1,234,567.13"},
      {100, kHoursPicture, "100.00"},
      {0.005, kHoursPicture, "0.01"},
      {std::nan(""), kMoneyPicture, "$0.00"},
      {HUGE_VAL, kHoursPicture, "0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatPicture(c.value, c.picture), c.text) << c.value << " " << c.picture;
  }
}

TEST(Pictures, PaymentDates) {
  // The day has no leading zero, the year is cut to two digits, and a day number of zero or below
  // is no date at all.
  EXPECT_EQ(PaymentDateText(b::DayNumber(1995, 1, 15)), "15 Jan 95");
  EXPECT_EQ(PaymentDateText(b::DayNumber(2001, 12, 5)), "5 Dec 01");
  EXPECT_EQ(PaymentDateText(0), "N/A");
  EXPECT_EQ(PaymentDateText(-5), "N/A");
}

TEST(Account, HoursAndDaysAreZeroWhenTheBalanceIsNegativeOrThereIsNoCost) {
  struct Case {
    Account account;
    float balance, hours, days;
  };
  // First case: 100 - 40 = 60 left, 60 / 2.5 = 24 hours, 24 / 24 = 1 day. A cost of zero or below
  // must not be divided by, and a negative balance must not give negative hours.
  const std::vector<Case> cases = {
      {{100, 40, 2.5f}, 60, 24, 1},
      {{10, 20, 2}, -10, 0, 0},
      {{100, 0, 0}, 100, 0, 0},
      {{100, 0, -2}, 100, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Balance(c.account), c.balance);
    EXPECT_EQ(HoursAvailable(c.account), c.hours);
    EXPECT_EQ(DaysBeforeExpired(c.account), c.days);
  }
}

// --- The finance screen ---------------------------------------------------------------------

TEST(FinanceScreen, ShowsTheAccountOfTheUser) {
  // The figures derived from this account: balance 1234.50 - 234.50 = 1000.00, hours available
  // 1000 / 2.5 = 400, days 400 / 24 = 16.67.
  ScreensBbs bbs(2, {AccountFields(1234.5f, 234.5f, 2.5f, 12.25f, b::DayNumber(1995, 1, 15))});
  const ScreensRun run = RunScreens(bbs, 1, "{A-f}{wait 1}");
  ASSERT_TRUE(run.waited);
  const brmk::test::ScreenDump& s = run.screen;
  EXPECT_EQ(s.TextAt(2, 29, 23), "│ USER FINANCIAL DATA │");
  EXPECT_EQ(s.TextAt(5, 21, 25), Padded("USER 1", 25));
  EXPECT_EQ(s.TextAt(5, 63, 14), "    1 of     2");
  // The blanks after each value are compared too, so that remains of a longer value shown before
  // would be noticed.
  EXPECT_EQ(s.TextAt(12, 27, 12), "$1,234.50   ");
  EXPECT_EQ(s.TextAt(13, 27, 8), "$2.50   ");
  EXPECT_EQ(s.TextAt(14, 27, 9), "$234.50  ");
  EXPECT_EQ(s.TextAt(15, 27, 12), "$1,000.00   ");
  EXPECT_EQ(s.TextAt(11, 66, 11), "12.25      ");
  EXPECT_EQ(s.TextAt(12, 66, 11), "400.00     ");
  EXPECT_EQ(s.TextAt(14, 66, 11), "16.67      ");
  EXPECT_EQ(s.TextAt(15, 66, 11), "15 Jan 95  ");
  EXPECT_EQ(s.AttrAt(12, 27), "71");
  // Column 34 is the last of the eight columns of this field, which begins at 27.
  EXPECT_EQ(s.AttrAt(10, 34), "0E") << "the cursor is in Amount Received";
  EXPECT_EQ(run.cursor.row, 10);
}

TEST(UserScreens, MonochromeShowsTheMonochromeImagesAndAttributes) {
  ScreensBbs bbs(2, {AccountFields(100, 40, 2)});
  // Display kind 6 changes the attributes, not the places: the same rows and columns are read as
  // in colour, with 70 for the field being edited in place of 0E.
  const ScreensRun finance = RunScreens(bbs, 1, "{A-f}{wait 1}", 6);
  EXPECT_EQ(finance.screen.TextAt(2, 31, 19), "USER FINANCIAL DATA");
  EXPECT_EQ(finance.screen.AttrAt(2, 31), "70");
  EXPECT_EQ(finance.screen.AttrAt(12, 27), "07");
  EXPECT_EQ(finance.screen.AttrAt(10, 34), "70") << "the field being edited";
  const ScreensRun conferences = RunScreens(bbs, 1, "{A-m}{wait 1}", 6);
  EXPECT_EQ(conferences.screen.TextAt(2, 29, 24), "CONFERENCE REGISTRATIONS");
  EXPECT_EQ(conferences.screen.AttrAt(10, 13), "07");
  EXPECT_EQ(conferences.screen.AttrAt(10, 35), "70") << "the mark being edited";
  EXPECT_EQ(conferences.screen.AttrAt(23, 13), "70");
}

TEST(FinanceScreen, ANegativeBalanceAndACostOfZeroShowZeroHours) {
  // The first account is overdrawn by 10, the second has money but no cost; both must come to zero
  // hours and zero days.
  for (const b::ExtendedUserFields& account :
       {AccountFields(10, 20, 2), AccountFields(100, 0, 0)}) {
    ScreensBbs bbs(1, {account});
    const ScreensRun run = RunScreens(bbs, 1, "{A-f}{wait 1}");
    EXPECT_EQ(run.screen.TextAt(12, 66, 5), "0.00 ") << account.money_received;
    EXPECT_EQ(run.screen.TextAt(14, 66, 5), "0.00 ") << account.money_received;
    // Only the overdrawn account has a negative balance to show, with the minus before the dollar
    // sign.
    if (account.money_used > account.money_received) {
      EXPECT_EQ(run.screen.TextAt(15, 27, 8), "-$10.00 ");
    }
  }
}

TEST(FinanceScreen, APaymentConfirmedIsBookedAndOnlyItsBytesChange) {
  ScreensBbs bbs(2, {AccountFields(100, 40, 2)});
  // The first dump is taken while the question stands, the second after the "y". Esc then leaves
  // the finance screen for the form, and the files are read after that.
  const ScreensRun run =
      RunScreens(bbs, 1, "{A-f}{wait 1}25{Enter}{wait 5}{dump}y{wait 1}{dump}{Esc}{wait 1}");
  ASSERT_TRUE(run.waited) << "back in the form";
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[0].TextAt(22, 30, 21), " Are you Sure (N,y)? ");
  EXPECT_EQ(run.dumps[0].AttrAt(22, 30), "4E");
  EXPECT_EQ(run.dumps[0].TextAt(22, 53, 1), "N");
  EXPECT_EQ(run.dumps[1].TextAt(22, 17, 47), "Press F10 to Restore ALL Data to Initial Values")
      << "the key line comes back";
  // 100 + 25 = 125 received; less the 40 used that leaves 85, and 85 / 2 = 42.50 hours. The date
  // is the day of the headless clock.
  EXPECT_EQ(run.dumps[1].TextAt(12, 27, 7), "$125.00");
  EXPECT_EQ(run.dumps[1].TextAt(15, 66, 9), "15 May 96");
  EXPECT_EQ(run.dumps[1].TextAt(12, 66, 6), "42.50 ");
  EXPECT_EQ(run.dumps[1].AttrAt(11, 27), "0E") << "on to Amount to Debit";
  EXPECT_EQ(run.screen.TextAt(2, 28, 25), "│ EDIT USER INFORMATION │");

  // Built from the file as it was before the keys, with the total received and the payment day of
  // user 1 changed. Comparing the whole file shows that no other byte, and nothing of user 2, was
  // touched.
  b::Bytes expected = run.qx_before;
  PutSingle(expected, kReceived, 125.0f);
  PutInt16(expected.data() + kLastPayment, kToday);
  EXPECT_EQ(bbs.Qx(), expected);
  EXPECT_EQ(bbs.Users(), run.users_before);
  EXPECT_EQ(bbs.SigUsers(), run.sig_users_before);
}

TEST(FinanceScreen, APaymentRefusedPutsTheCursorBackIntoAmountReceived) {
  ScreensBbs bbs(1, {AccountFields(100, 40, 2)});
  const ScreensRun run =
      RunScreens(bbs, 1, "{A-f}{wait 1}25{Enter}{wait 5}n{wait 1}{dump}{Esc}{wait 1}");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].AttrAt(10, 34), "0E");
  // The refused 25 is gone: the field is edited afresh and has not kept what was typed.
  EXPECT_EQ(run.dumps[0].TextAt(10, 27, 8), "     .00") << "from 0 again";
  EXPECT_EQ(run.dumps[0].TextAt(12, 27, 7), "$100.00");
  EXPECT_EQ(SingleAt(bbs.Qx(), kReceived), 100.0f);
  EXPECT_EQ(GetInt16(bbs.Qx().data() + kLastPayment), 0);
}

TEST(FinanceScreen, ADebitAndCorrectedTotalsAreTakenOnYesOnly) {
  struct Case {
    const char* keys;
    float received, used;
  };
  // Amount Received and Amount to Debit start from 0, so a figure is simply typed; the stored
  // totals are already filled in and get {A-c} first. A debit adds to what is used, 40 + 30 = 70,
  // whereas the totals are replaced. Esc at the question counts as no, and Up from the first field
  // goes round to the last, Current $$ Used.
  const std::vector<Case> cases = {
      {"{Down}{wait 1}30{Enter}{wait 5}y{wait 1}", 100, 70},
      {"{Down}{wait 1}{Down}{wait 1}{A-c}500{Enter}{wait 5}y{wait 1}", 500, 40},
      {"{Down}{wait 1}{Down}{wait 1}{A-c}500{Enter}{wait 5}{Esc}{wait 1}{Down}{wait 1}", 100, 40},
      {"{Up}{wait 1}{A-c}1{Enter}{wait 5}y{wait 1}", 100, 1},
  };
  for (const Case& c : cases) {
    ScreensBbs bbs(1, {AccountFields(100, 40, 2)});
    // The Esc at the end leaves the screen, so that the result can be read from the file and not
    // just from memory.
    RunScreens(bbs, 1, std::string("{A-f}{wait 1}") + c.keys + "{Esc}{wait 1}");
    EXPECT_EQ(SingleAt(bbs.Qx(), kReceived), c.received) << c.keys;
    EXPECT_EQ(SingleAt(bbs.Qx(), kMoneyUsed), c.used) << c.keys;
  }
}

TEST(FinanceScreen, ACostAbove100IsRefusedAndEnterAtTheQuestionKeepsTheOldCost) {
  // Two Ups from Amount Received: the first goes round to Current $$ Used, the second reaches the
  // cost.
  const std::string to_cost = "{A-f}{wait 1}{Up}{wait 1}{Up}{wait 1}";
  ScreensBbs refused(1, {AccountFields(100, 40, 2)});
  const ScreensRun high = RunScreens(refused, 1, to_cost + "{A-c}150{Enter}{wait 20}{dump}");
  ASSERT_EQ(high.dumps.size(), 1u);
  EXPECT_GE(high.tones, 4u) << "the error tone";
  EXPECT_EQ(high.dumps[0].AttrAt(13, 27), "0E") << "the cost is edited again";
  // The field shows the stored 2.00 again, not the 150 that was turned down.
  EXPECT_EQ(high.dumps[0].TextAt(13, 27, 6), "  2.00");

  ScreensBbs kept(1, {AccountFields(100, 40, 2)});
  // Enter at the question takes the N that stands there. Unlike a refused payment, which returns
  // to its own field, a refused cost is put back and editing goes on to the next field.
  const ScreensRun enter =
      RunScreens(kept, 1, to_cost + "{A-c}5{Enter}{wait 5}{Enter}{wait 1}{dump}{Esc}");
  ASSERT_EQ(enter.dumps.size(), 1u);
  EXPECT_EQ(enter.dumps[0].TextAt(13, 27, 6), "$2.00 ");
  EXPECT_EQ(enter.dumps[0].AttrAt(14, 34), "0E") << "on to Current $$ Used";
  EXPECT_EQ(SingleAt(kept.Qx(), kCost), 2.0f);

  // The same keys with "y" in place of Enter, to show that it was the answer that kept the old
  // cost.
  ScreensBbs taken(1, {AccountFields(100, 40, 2)});
  RunScreens(taken, 1, to_cost + "{A-c}5{Enter}{wait 5}y{wait 1}{Esc}");
  EXPECT_EQ(SingleAt(taken.Qx(), kCost), 5.0f);
}

TEST(FinanceScreen, AStoredValueItsFieldCannotHoldIsPassedOverAsItIs) {
  // From damaged records: a cost of 1000 or more (wider than the field's three digits) and a
  // total received that is no number. Their editors take no keys; the values stay byte for
  // byte, and the fields after them can be edited: three Downs reach Current $$ Used.
  for (const b::ExtendedUserFields& account :
       {AccountFields(100, 40, 1500), AccountFields(std::nanf(""), 40, 2)}) {
    ScreensBbs bbs(1, {account});
    const ScreensRun run =
        RunScreens(bbs, 1,
                   "{A-f}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{dump}{A-c}7{Enter}"
                   "{wait 5}y{wait 1}{Esc}{wait 1}");
    ASSERT_TRUE(run.waited) << account.cost_per_hour;
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0].AttrAt(14, 34), "0E") << account.cost_per_hour;
    EXPECT_EQ(run.tones, 0u) << account.cost_per_hour;
    // The files are compared as bytes because NaN is not equal to itself: a float comparison would
    // fail even when the value had been kept.
    b::Bytes expected = run.qx_before;
    PutSingle(expected, kMoneyUsed, 7.0f);
    EXPECT_EQ(bbs.Qx(), expected) << account.cost_per_hour;
  }
}

TEST(FinanceScreen, F10AfterAPaymentShowsTheValuesFromBeforeIt) {
  ScreensBbs bbs(1, {AccountFields(100, 40, 2)});
  // F10 comes after the payment was confirmed, so it has to undo more than the field being typed
  // in: the total and the date both go back, and leaving the screen afterwards leaves the file as
  // it was at the start.
  const ScreensRun run =
      RunScreens(bbs, 1, "{A-f}{wait 1}25{Enter}{wait 5}y{wait 1}{F10}{wait 1}{dump}{Esc}{wait 1}");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(12, 27, 8), "$100.00 ");
  EXPECT_EQ(run.dumps[0].TextAt(15, 66, 4), "N/A ");
  EXPECT_EQ(run.dumps[0].AttrAt(10, 34), "0E") << "back at Amount Received";
  EXPECT_EQ(bbs.Qx(), run.qx_before);
}

TEST(FinanceScreen, PgDnSavesTheUserAndShowsTheNextUsersAccount) {
  // Only two accounts are given for three users; the second one differs in each figure, so the
  // screen after PgDn cannot be mistaken for user 1's.
  ScreensBbs bbs(3, {AccountFields(100, 40, 2), AccountFields(7, 1, 3)});
  const ScreensRun run =
      RunScreens(bbs, 1, "{A-f}{wait 1}25{Enter}{wait 5}y{wait 1}{PgDn}{wait 1}{dump}");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(2, 29, 23), "│ USER FINANCIAL DATA │") << "the same screen";
  EXPECT_EQ(run.dumps[0].TextAt(5, 21, 6), "USER 2");
  EXPECT_EQ(run.dumps[0].TextAt(5, 63, 14), "    2 of     3");
  EXPECT_EQ(run.dumps[0].TextAt(12, 27, 6), "$7.00 ");
  EXPECT_EQ(Program().current_record, 2);
  // The offset counts from the start of the file, so this is user 1: the move to user 2 must have
  // stored 100 + 25.
  EXPECT_EQ(SingleAt(bbs.Qx(), kReceived), 125.0f) << "user 1 was written";
  EXPECT_EQ(bbs.Users(), run.users_before);
}

TEST(FinanceScreen, CtrlPgUpGoesBack20UsersWithWrap) {
  ScreensBbs bbs(30);
  const ScreensRun run = RunScreens(bbs, 5, "{A-f}{wait 1}{C-PgUp}{wait 1}");
  // Going back 20 from record 5 passes the first record and ends on the last one. The remainder is
  // not carried on, which would have given 15.
  EXPECT_EQ(Program().current_record, 30);
  EXPECT_EQ(run.screen.TextAt(5, 63, 14), "   30 of    30");
}

// --- The conference registration screen -----------------------------------------------------

TEST(ConferencePages, MovesOverTheFixedPagesOfSixteen) {
  enum Move { kUp, kDown, kPgDn, kPgUp };
  struct Case {
    int count;
    int from;  // reached by Down from conference 0
    Move move;
    int selected;
    bool page_shown;
  };
  // Pages start at 0, 16, 32. Up from the first conference of a page goes to the first of the page
  // before, so 16 leads to 0 and not to 15; from 0 it goes to the start of the last page, 32 when
  // there are 40. PgDn on the last page returns to its first conference, but PgUp on the first
  // page does nothing. With no conferences the selection stays 0.
  const std::vector<Case> cases = {
      {20, 16, kPgDn, 16, true}, {20, 17, kPgDn, 16, true}, {20, 19, kDown, 0, true},
      {20, 16, kUp, 0, true},    {20, 0, kUp, 16, true},    {20, 7, kDown, 8, false},
      {20, 8, kUp, 7, false},    {20, 15, kDown, 16, true}, {20, 3, kPgUp, 3, false},
      {20, 18, kPgUp, 0, true},  {20, 3, kPgDn, 16, true},  {40, 5, kPgDn, 16, true},
      {40, 0, kUp, 32, true},    {16, 15, kDown, 0, true},  {0, 0, kDown, 0, true},
      {0, 0, kUp, 0, true},
  };
  for (const Case& c : cases) {
    ConferencePages pages(c.count);
    // Needs `from` to be below `count`: Down on the last conference goes back to 0, so a higher
    // target would never be reached.
    while (pages.selected() < c.from) {
      pages.Down();
    }
    bool shown = false;
    switch (c.move) {
      case kUp:
        shown = pages.Up();
        break;
      case kDown:
        shown = pages.Down();
        break;
      case kPgDn:
        shown = pages.PageDown();
        break;
      case kPgUp:
        shown = pages.PageUp();
        break;
    }
    EXPECT_EQ(pages.selected(), c.selected) << c.count << " from " << c.from << " move " << c.move;
    // The result tells whether a page has to be drawn. Moving from 7 to 8 crosses to the right box
    // but stays on the page, so it is false; going round from 15 to 0 with 16 conferences is true
    // although it is the same page.
    EXPECT_EQ(shown, c.page_shown) << c.count << " from " << c.from << " move " << c.move;
  }
}

// The conference whose registration mark is being edited (shown in the editing attribute).
int EditedRegistration(const brmk::test::ScreenDump& screen, int page_first) {
  for (int slot = 0; slot < 16; ++slot) {
    const SlotPlace place = PlaceOfSlot(slot);
    if (screen.AttrAt(place.row, place.registration_column) == "0E") {
      return page_first + slot;
    }
  }
  return -1;
}

TEST(ConferenceScreen, ShowsTwentyConferencesOnTwoPages) {
  ScreensBbs bbs(2, {}, 20);
  // Twenty conferences fill the first page with 0 to 15 and leave 16 to 19 for the second.
  const ScreensRun run = RunScreens(bbs, 1, "{A-m}{wait 1}{dump}{PgDn}{wait 1}{dump}");
  ASSERT_EQ(run.dumps.size(), 2u);
  const brmk::test::ScreenDump& first = run.dumps[0];
  EXPECT_EQ(first.TextAt(2, 27, 28), "│ CONFERENCE REGISTRATIONS │");
  EXPECT_EQ(first.TextAt(5, 21, 6), "USER 1");
  EXPECT_EQ(first.TextAt(10, 10, 1), "0");
  EXPECT_EQ(first.TextAt(10, 13, 20), Padded("Conference 0", 20));
  EXPECT_EQ(first.TextAt(17, 10, 1), "7");
  // Each box has eight rows, so conference 15 is slot 8 + 7: the right box, row 10 + 7 = 17.
  EXPECT_EQ(first.TextAt(17, 47, 24), "15  Conference 15       ");
  EXPECT_EQ(first.AttrAt(10, 13), "70");
  EXPECT_EQ(first.TextAt(23, 10, 60),
            "   Enter an 'X' to Register or a ' ' (SPACE) to Unregister  ");
  EXPECT_EQ(EditedRegistration(first, 0), 0);
  const brmk::test::ScreenDump& second = run.dumps[1];
  // Numbers are set to the right, ending in column 10. Conference 19 is slot 3, row 13, and the
  // next row must already be blank.
  EXPECT_EQ(second.TextAt(13, 9, 2), "19");
  EXPECT_EQ(second.TextAt(14, 6, 33), std::string(33, ' ')) << "slots past the last are blank";
  // The border takes the place of the first of the 34 blanks. It is one cell on the screen though
  // several bytes in the string.
  EXPECT_EQ(second.TextAt(10, 43, 34), std::string(34, ' ').replace(0, 1, "│"))
      << "the right box is empty";
  EXPECT_EQ(EditedRegistration(second, 16), 16);
}

TEST(ConferenceScreen, UpDownAndPgDnFollowThePages) {
  struct Case {
    const char* keys;
    int page_first;
    int edited;
  };
  const std::string down = "{Down}{wait 1}";
  // In the second case PgDn lands on 16 and four Downs go 17, 18, 19 and round to 0. Eight Downs
  // from 0 end on 8, the top of the right box, with the page unchanged.
  const std::vector<Case> cases = {
      {"{PgDn}{wait 1}{PgDn}{wait 1}", 16, 16},
      {"{PgDn}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}", 0, 0},
      {"{PgDn}{wait 1}{Up}{wait 1}", 0, 0},
      {"{Up}{wait 1}", 16, 16},
      {"{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}"
       "{Down}{wait 1}{Down}{wait 1}",
       0, 8},
      {"{PgUp}{wait 1}", 0, 0},
  };
  for (const Case& c : cases) {
    ScreensBbs bbs(1, {}, 20);
    const ScreensRun run = RunScreens(bbs, 1, std::string("{A-m}{wait 1}") + c.keys);
    ASSERT_TRUE(run.waited) << c.keys;
    EXPECT_EQ(EditedRegistration(run.screen, c.page_first), c.edited) << c.keys;
  }
}

TEST(ConferenceScreen, MarksStoreXOrBlankAndGoOverToTheOtherMark) {
  struct Case {
    const char* keys;
    bool registered, co_sysop;
    int cursor_column;  // where editing goes on
  };
  // Column 35 is the registration mark, 37 the co-SysOp mark. A "q" registers just as an "x" does,
  // a blank takes the mark away, and both go on to the other mark of the same conference. Enter
  // and Right go over without storing anything, and Down starts the next conference at its
  // registration mark.
  const std::vector<Case> cases = {
      {"q{wait 1}", true, false, 37},
      {"q{wait 1}x{wait 1}", true, true, 35},
      {"q{wait 1}x{wait 1} {wait 1}", false, true, 37},
      {"{Enter}{wait 1}", false, false, 37},
      {"{Right}{wait 1}", false, false, 37},
      {"{Right}{wait 1}{Right}{wait 1}", false, false, 35},
      {"q{wait 1}{Down}{wait 1}", true, false, 35},
  };
  for (const Case& c : cases) {
    ScreensBbs bbs(2, {}, 20);
    const ScreensRun run = RunScreens(bbs, 1, std::string("{A-m}{wait 1}") + c.keys);
    ASSERT_TRUE(run.waited) << c.keys;
    // Looked up in memory, because these scripts end with the screen still open.
    EXPECT_EQ(TestBit(Program().user.registration, 0), c.registered) << c.keys;
    EXPECT_EQ(TestBit(Program().user.co_sysop, 0), c.co_sysop) << c.keys;
    EXPECT_EQ(run.cursor.column, c.cursor_column) << c.keys;
  }
}

TEST(ConferenceScreen, EscWritesTheMarksAndOnlyTheirBitsChange) {
  ScreensBbs bbs(3, {}, 20);
  // Conference 9 (right box, second row) registered, conference 10 co-SysOp.
  const std::string to_9 =
      "{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}"
      "{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}";
  // After the x on conference 9 the cursor is at its co-SysOp mark; Down brings it to the
  // registration mark of 10, so a Right is needed before the second x.
  const ScreensRun run = RunScreens(
      bbs, 2, "{A-m}{wait 1}" + to_9 + "x{wait 1}{Down}{wait 1}{Right}{wait 1}x{wait 1}{Esc}");
  ASSERT_TRUE(run.waited);
  EXPECT_EQ(run.screen.TextAt(2, 28, 25), "│ EDIT USER INFORMATION │");
  // 20 conferences: B = 3, records of 92 bytes; the registration map at 86, co-SysOp at 89.
  ASSERT_EQ(run.sig_users_before.size(), 3u * 92);
  b::Bytes expected = run.sig_users_before;
  // User 2 starts at byte 92. Conference 9 is bit 1 of the second byte of a map, value 0x02, and
  // conference 10 is bit 2 of that byte, value 0x04.
  expected[92 + 86 + 1] = 0x02;
  expected[92 + 89 + 1] = 0x04;
  EXPECT_EQ(bbs.SigUsers(), expected);
  EXPECT_EQ(bbs.Users(), run.users_before);
  EXPECT_EQ(bbs.Qx(), run.qx_before);
}

TEST(ConferenceScreen, CtrlPgDnOnTheLastUserShowsTheFirstAndTheScreenStaysOpen) {
  ScreensBbs bbs(3, {}, 20);
  // The "q" registers user 3 in conference 0 and is not followed by Esc, so the move to another
  // user is what has to write it.
  const ScreensRun run = RunScreens(bbs, 3, "{A-m}{wait 1}q{wait 1}{C-PgDn}{wait 1}");
  ASSERT_TRUE(run.waited);
  EXPECT_EQ(Program().current_record, 1);
  EXPECT_EQ(run.screen.TextAt(2, 27, 28), "│ CONFERENCE REGISTRATIONS │");
  EXPECT_EQ(run.screen.TextAt(5, 21, 6), "USER 1");
  EXPECT_EQ(run.screen.TextAt(5, 63, 14), "    1 of     3");
  EXPECT_EQ(EditedRegistration(run.screen, 0), 0);
  // Two records of 92 bytes come before user 3, then 86 bytes to the registration map: byte 270,
  // where conference 0 is the lowest bit.
  EXPECT_EQ(bbs.SigUsers().at(2 * 92 + 86), 0x01) << "user 3 was written before the move";
}

}  // namespace
}  // namespace brmk::brmksm
