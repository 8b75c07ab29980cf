/*
 * Reads a typed date by position once its separators are gone, so each part needs two digits:
 * "01/02/95" passes, but "1/2/95" becomes "1295", is read as month 12, day 95, and is refused.
 */
#include "brmksm/fields/date_field.h"

#include <cstdio>

#include "common/text.h"

namespace brmk::brmksm {
namespace {

int DaysOfMonth(int month, int year) {
  switch (month) {
    case 2:
      return year % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;  // month 0 too
  }
}

}  // namespace

std::string CheckDateText(std::string_view typed) {
  std::string digits;
  for (char c : typed) {
    if (c != '/' && c != '-') {
      digits += c;
    }
  }
  if (IntegerValue(digits) == 0) {
    return "00/00/00";
  }
  // Padding short input keeps the substr calls valid, since substr(4, 2) throws on fewer than four
  // characters; longer input is cut to six.
  digits.resize(6, ' ');
  const int month = IntegerValue(digits.substr(0, 2));
  const int day = IntegerValue(digits.substr(2, 2));
  const int year = IntegerValue(digits.substr(4, 2));
  if (month < 0 || month > 12 || year <= 0 || day < 1 || day > DaysOfMonth(month, year)) {
    return {};
  }
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year);
  return text;
}

}  // namespace brmk::brmksm
