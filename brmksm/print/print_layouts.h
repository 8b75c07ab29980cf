#pragma once
// The three layouts in which users are printed, and the listing they make up: lines ending in
// CR LF, pages separated by a form feed and a line end, each page opened by a header.
//   A  one line: name, city and state, security level and voice phone, data phone
//   B  13 lines: every field of USERS and QXUSERS.INF
//   C  one line: name, voice phone, expiration date

#include <string>

#include "brmksm/records/current_user.h"
#include "common/clock.h"

namespace brmk::brmksm {

inline constexpr char kShortLayout = 'A';
inline constexpr char kLongLayout = 'B';
inline constexpr char kExpirationLayout = 'C';

// A number as it is printed as a number: a blank (or the minus sign), the digits, one blank.
std::string PrintedNumber(double value);

// One user in a layout, with its line ends. Texts are printed at their field widths, control
// codes as blanks.
std::string ShortLine(const UserFields& user);
std::string ExpirationLine(const UserFields& user);
std::string LongRecord(const UserFields& user, const QxUserFields& qx);

// The page header: two line ends; the date as mm/dd/yy; "User Record Listing" at column 30;
// "Page:" and the page number at column 70; three line ends.
std::string PageHeader(const LocalDateTime& today, int page);

// A listing of users in one layout, with its page and line counters: the header counts 5
// lines; a page holds 53 lines of layout A or C and four users of layout B.
class UserListing {
 public:
  UserListing(char layout, const LocalDateTime& today) : layout_(layout), today_(today) {}

  // The header of the first page.
  std::string Begin();
  // One user, then a new page when the page is full (in layout B only when `last` is false).
  std::string User(const CurrentUser& user, bool last);
  // A line of 79 "-", a form feed and a line end.
  std::string End() const;

  int page() const { return page_; }

 private:
  std::string NextPage();

  char layout_;
  LocalDateTime today_;
  int page_ = 1;
  int line_ = 0;
};

// A single user printed in layout B (Alt+P in Edit Users): the record and three line ends.
std::string SingleUser(const CurrentUser& user);

}  // namespace brmk::brmksm
