/*
 * Keeps only the digits of a phone field, groups them by how many there are, and pads the result
 * to the field width. Laying out a finished field again gives the same text, which lets a caller
 * detect change by comparing.
 */
#include "brmksm/maintenance/phone_layout.h"

#include <cstddef>

namespace brmk::brmksm {

std::string StandardPhoneLayout(std::string_view field) {
  std::string d;
  for (char c : field.substr(0, kPhoneFieldWidth)) {
    if (c >= '0' && c <= '9') {
      d += c;
    }
  }
  // Digits x to y, counted from 1.
  auto digits = [&d](std::size_t x, std::size_t y) { return d.substr(x - 1, y - x + 1); };
  std::string laid_out;
  switch (d.size()) {
    case 5:
      laid_out = " " + digits(1, 1) + " " + digits(2, 5);
      break;
    case 6:
    case 7:
      laid_out = " " + digits(1, 3) + " " + digits(4, d.size());
      break;
    case 8:
      laid_out = digits(1, 4) + " " + digits(5, 8);
      break;
    case 9:
    case 10:
      // "555-123-4567" becomes " 555 123-4567"; with 9 digits the last group has three.
      laid_out = " " + digits(1, 3) + " " + digits(4, 6) + "-" + digits(7, d.size());
      break;
    case 11:
      laid_out = digits(1, 4) + " " + digits(5, 7) + "-" + digits(8, 11);
      break;
    case 12:
      laid_out = digits(1, 8) + "-" + digits(9, 12);
      break;
    default:  // 0 to 4 digits, and 13
      laid_out = d;
      break;
  }
  // Shorter layouts are filled with blanks, so a field without digits becomes all blanks.
  laid_out.resize(kPhoneFieldWidth, ' ');
  return laid_out;
}

}  // namespace brmk::brmksm
