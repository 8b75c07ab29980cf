/*
 * Formats user records as fixed-column text for a printer and divides a listing into pages. Each
 * printed line is built by chaining Add and At on a Line, with record texts cut or padded by
 * Field. A UserListing returns strings and sends nothing itself, so its caller passes on what
 * Begin, then User for each user, then End return, in that order. Begin sets the line counter that
 * User tests, and page breaks come back inside User's text.
 */
#include "brmksm/print/print_layouts.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "brmksm/finance/account.h"
#include "brmksm/finance/pictures.h"

namespace brmk::brmksm {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = 12;
// Counts what PageHeader writes: two line ends, the text line and two more line ends. Page breaks
// are reckoned from this value, so the two must change together.
constexpr int kHeaderLines = 5;
constexpr int kPageFullLines = 58;  // layouts A and C: a new page when the counter reaches it
constexpr int kLongPageLines = 50;  // layout B: a new page when the counter is past it
// The opening rule plus the twelve text lines of LongRecord; a line added there must be counted
// here too.
constexpr int kLongRecordLines = 13;

std::string Rule() {
  return std::string(79, '-');
}

// A text at exactly `width` characters, control codes (which a printer would obey) as blanks.
std::string Field(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  for (char& c : field) {
    // Without the cast, bytes from 128 up would be negative where char is signed, pass the test
    // below 32 and be blanked.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) {
      c = ' ';
    }
  }
  return field;
}

// One printed line, written from column 1: At(c) puts blanks up to column c (none when the line
// already reaches it).
class Line {
 public:
  Line& Add(std::string_view text) {
    text_ += text;
    return *this;
  }
  Line& At(int column) {
    // Columns count from 1, so size + 1 is where the next character lands. In ShortLine the name
    // fills columns 1 to 22, At(25) pads to 24 characters, and the city starts in column 25.
    // Longer text is not cut; it pushes what follows to the right.
    if (text_.size() + 1 < static_cast<std::size_t>(column)) {
      text_.resize(static_cast<std::size_t>(column) - 1, ' ');
    }
    return *this;
  }
  std::string End() const { return text_ + std::string(kLineEnd); }

 private:
  std::string text_;
};

std::string YesNo(bool flag) {
  return flag ? "Y" : "N";
}

}  // namespace

std::string PrintedNumber(double value) {
  char text[48];
  // Whole numbers below 1e15 print all their digits. Anything else gets the six significant digits
  // of %g, so 1234567.5 gives 1.23457e+06.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", std::fabs(value));
  } else {
    std::snprintf(text, sizeof text, "%g", std::fabs(value));
  }
  // The digits come from the absolute value, so the sign takes the place of the leading blank: 5
  // gives " 5 " and -5 gives "-5 ".
  return std::string(value < 0 ? "-" : " ") + text + " ";
}

std::string ShortLine(const UserFields& user) {
  char level[8];
  // Right-aligned in three places, unlike PrintedNumber, so that the levels line up from one user
  // to the next.
  std::snprintf(level, sizeof level, "%3d", user.security_level);
  return Line()
      .Add(Field(user.name, 22))
      .At(25)
      .Add(Field(user.city_state, 20))
      .At(46)
      .Add(level)
      .Add(" ")
      .Add(Field(user.voice_phone, 13))
      .At(65)
      .Add(Field(user.data_phone, 13))
      .End();
}

std::string ExpirationLine(const UserFields& user) {
  return Line()
      .Add(Field(user.name, 25))
      .At(32)
      .Add(Field(user.voice_phone, 13))
      .At(60)
      .Add(Field(user.expiration, 8))
      .End();
}

// Every line ends through Line::End, so the record can be joined to others as it is. PrintedNumber
// brings its own leading blank, which is why labels such as "Sec:" have none. A number too wide
// for its gap shifts the rest of its line instead of losing digits.
std::string LongRecord(const UserFields& user, const QxUserFields& qx) {
  const Account account = AccountOf(qx);
  std::string record = Line().Add(Rule()).End();
  record += Line()
                .Add("Name: ")
                .Add(Field(user.name, 25))
                .At(33)
                .Add("C/S: ")
                .Add(Field(user.city_state, 24))
                .At(63)
                .Add("PW: ")
                .Add(Field(user.password, 12))
                .End();
  record += Line()
                .Add("ST1: ")
                .Add(Field(qx.street1, 40))
                .At(49)
                .Add("City: ")
                .Add(Field(qx.city, 25))
                .End();
  // "State: " is one character longer than "City: ", so it starts one column earlier and both
  // values begin in column 55.
  record += Line()
                .Add("ST2: ")
                .Add(Field(qx.street2, 40))
                .At(48)
                .Add("State: ")
                .Add(Field(qx.state, 15))
                .End();
  record += Line()
                .Add("Zipc: ")
                .Add(Field(qx.postal_code, 10))
                .At(19)
                .Add("Cnty: ")
                .Add(Field(qx.country, 15))
                .At(42)
                .Add("Dob: ")
                .Add(Field(user.date_of_birth, 8))
                .At(57)
                .Add("Sex: ")
                .Add(Field(qx.sex, 1))
                .At(65)
                .Add("Expd: ")
                .Add(Field(user.expiration, 8))
                .End();
  record += Line().Add("UC: ").Add(Field(qx.user_comment, 70)).End();
  record += Line().Add("SC: ").Add(Field(qx.sysop_comment, 70)).End();
  record += Line()
                .Add("Dph: ")
                .Add(Field(user.data_phone, 13))
                .At(21)
                .Add("Vph: ")
                .Add(Field(user.voice_phone, 13))
                .At(41)
                .Add("Sec:")
                .Add(PrintedNumber(user.security_level))
                .At(51)
                .Add("Deleted: ")
                .Add(Field(user.deleted, 1))
                .At(63)
                .Add("Laston: ")
                .Add(Field(user.last_called, 8))
                .End();
  record += Line()
                .Add("Timeon Today: ")
                .Add(PrintedNumber(user.minutes_today))
                .At(21)
                .Add("PageLen: ")
                .Add(PrintedNumber(user.screen_lines))
                .At(34)
                .Add("Times On: ")
                .Add(PrintedNumber(user.times_called))
                .At(51)
                .Add("Prot: ")
                .Add(Field(user.protocol, 1))
                .At(60)
                .Add("Today DLF:")
                .Add(PrintedNumber(user.files_downloaded_today))
                .End();
  record += Line()
                .Add("Files U/L:")
                .Add(PrintedNumber(user.files_uploaded))
                .At(19)
                .Add("Files D/L:")
                .Add(PrintedNumber(user.files_downloaded))
                .At(37)
                .Add("Today DLB:")
                .Add(PrintedNumber(user.bytes_downloaded_today))
                .At(59)
                .Add("Bytes U/L:")
                .Add(PrintedNumber(user.total_bytes_uploaded))
                .End();
  record += Line()
                .Add("Bytes D/L:")
                .Add(PrintedNumber(user.total_bytes_downloaded))
                .At(22)
                .Add("Priv Xfer: ")
                .Add(YesNo(user.private_files_ok))
                .At(36)
                .Add("Priv Avail: ")
                .Add(YesNo(user.private_files_available))
                .At(51)
                .Add("Messages Left:")
                .Add(PrintedNumber(user.messages_left))
                .End();
  record += Line()
                .Add("Total Rcvd: ")
                .Add(FormatPicture(account.total_received, kMoneyPicture))
                .At(26)
                .Add("Cost Per Hr: ")
                .Add(FormatPicture(account.cost_per_hour, kCostPicture))
                .At(49)
                .Add("Hours Used: ")
                .Add(FormatPicture(account.hours_used, kHoursUsedPicture))
                .End();
  record += Line()
                .Add("Hours Avail: ")
                .Add(FormatPicture(HoursAvailable(account), kHoursPicture))
                .At(25)
                .Add("Total Money Used: ")
                .Add(FormatPicture(account.money_used, kMoneyPicture))
                .End();
  return record;
}

std::string PageHeader(const LocalDateTime& today, int page) {
  char date[16];
  // The remainder keeps the year to two digits: 2005 prints as 05.
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", today.month, today.day, today.year % 100);
  return std::string(kLineEnd) + std::string(kLineEnd) +
         Line()
             .Add(date)
             .At(30)
             .Add("User Record Listing")
             .At(70)
             .Add("Page:")
             .Add(PrintedNumber(page))
             .End() +
         std::string(kLineEnd) + std::string(kLineEnd);
}

// Must run before the first User call: line_ is 0 until then, and the header's lines would go
// uncounted.
std::string UserListing::Begin() {
  line_ = kHeaderLines;
  return PageHeader(today_, page_);
}

// The page number goes up before Begin puts it in the header, and Begin also restarts the line
// count.
std::string UserListing::NextPage() {
  ++page_;
  return std::string(1, kFormFeed) + std::string(kLineEnd) + Begin();
}

std::string UserListing::User(const CurrentUser& user, bool last) {
  if (layout_ == kLongLayout) {
    std::string text = LongRecord(user.fields, user.qx);
    line_ += kLongRecordLines;
    // After the header's 5 lines, three records reach 44 and the fourth 57, which ends the page.
    // The added rule closes that fourth record, since a record only has a rule above it. For the
    // last user End writes this rule, and skipping the break avoids a page with a header and no
    // users.
    if (line_ > kLongPageLines && !last) {
      text += Line().Add(Rule()).End() + NextPage();
    }
    return text;
  }
  // Any layout letter other than B and C is printed as the short line.
  std::string text =
      layout_ == kExpirationLayout ? ExpirationLine(user.fields) : ShortLine(user.fields);
  line_ += 1;
  // From 5, the 53rd user brings the counter to 58. `last` is not looked at here, so a listing of
  // exactly 53 users gets a second header before End's rule.
  if (line_ >= kPageFullLines) {
    text += NextPage();
  }
  return text;
}

// The form feed ejects the last page; the counters stay as they are.
std::string UserListing::End() const {
  return Line().Add(Rule()).End() + std::string(1, kFormFeed) + std::string(kLineEnd);
}

// Stands outside any listing: no page header, no form feed and no line count.
std::string SingleUser(const CurrentUser& user) {
  return LongRecord(user.fields, user.qx) + std::string(kLineEnd) + std::string(kLineEnd) +
         std::string(kLineEnd);
}

}  // namespace brmk::brmksm
