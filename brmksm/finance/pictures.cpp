/*
 * Turns money, hours and day numbers into short texts. FormatPicture takes from the picture only
 * the dollar sign, the grouping and the number of decimals; the "#" positions before the point set
 * no width or limit.
 */
#include "brmksm/finance/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/day_numbers.h"

namespace brmk::brmksm {

std::string FormatPicture(double value, std::string_view picture) {
  const bool dollar = picture.starts_with("$$");
  const bool grouped = picture.ends_with(',');
  const std::size_t point = picture.find('.');
  int decimals = 0;
  if (point != std::string_view::npos) {
    for (std::size_t i = point + 1; i < picture.size() && picture[i] == '#'; ++i) {
      ++decimals;
    }
  }
  if (!std::isfinite(value)) {
    value = 0;
  }
  char formatted[64];
  std::snprintf(formatted, sizeof formatted, "%.*f", decimals, std::fabs(value));
  const std::string digits = formatted;
  const std::size_t integer_end = std::min(digits.find('.'), digits.size());
  // The rounded digits decide the sign too: -0.004 with two decimals gives "0.00", which has no
  // digit but 0, so no minus is put in front.
  std::string text = value < 0 && digits.find_first_not_of("0.") != std::string::npos ? "-" : "";
  if (dollar) {
    text += '$';
  }
  for (std::size_t i = 0; i < integer_end; ++i) {
    // A comma goes where the integer digits left are a multiple of three: in 1234 before i = 1, as
    // 4 - 1 = 3. Without i > 0, 123 would become ",123".
    if (grouped && i > 0 && (integer_end - i) % 3 == 0) {
      text += ',';
    }
    text += digits[i];
  }
  return text + digits.substr(integer_end);
}

std::string PaymentDateText(int day_number) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (day_number <= 0 || day_number > kLastValidDayNumber) {
    return "N/A";
  }
  const CalendarDate date = DateOfDayNumber(day_number);
  char text[32];
  std::snprintf(text, sizeof text, "%d %s %02d", date.day, kMonths[date.month - 1],
                date.year % 100);
  return text;
}

}  // namespace brmk::brmksm
