/*
 * Converts between fixed-width fields and strings, and between integers and their decimal text.
 * The functions share no state and depend on no order of calls. None of them reports an error:
 * text that is too long is cut and a number out of range is held at the limit.
 */
#include "common/text.h"

#include <cstdint>
#include <limits>

namespace brmk {

std::int32_t IntegerValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulated as a magnitude one past the positive limit, so that the negative limit is
  // reachable; saturates rather than wrapping.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The magnitude is at most 2147483648 before this step, so ten times it plus a digit fits in
    // 64 bits however many digits follow.
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > kLimit) {
      magnitude = kLimit;
    }
  }
  if (negative) {
    return static_cast<std::int32_t>(-magnitude);
  }
  // Only the negative side has room for 2147483648: "-2147483648" is returned above as it is,
  // while "2147483648" and anything larger gives 2147483647.
  if (magnitude == kLimit) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(magnitude);
}

std::string FieldText(const std::uint8_t* field, std::size_t width, bool strip_nul) {
  std::size_t length = width;
  while (length > 0 && (field[length - 1] == ' ' || (strip_nul && field[length - 1] == 0))) {
    --length;
  }
  return std::string(reinterpret_cast<const char*>(field), length);
}

void PutField(std::uint8_t* field, std::size_t width, std::string_view text) {
  std::size_t length = text.size() < width ? text.size() : width;
  for (std::size_t i = 0; i < length; ++i) {
    field[i] = static_cast<std::uint8_t>(text[i]);
  }
  for (std::size_t i = length; i < width; ++i) {
    field[i] = ' ';
  }
}

std::string FittedText(std::string_view text, std::size_t width) {
  std::string fitted(text.substr(0, width));
  fitted.resize(width, ' ');
  return fitted;
}

std::string GroupedNumber(std::int64_t value) {
  const std::string digits = std::to_string(value);
  const std::size_t sign = value < 0 ? 1 : 0;
  std::string grouped = digits.substr(0, sign);
  for (std::size_t at = sign; at < digits.size(); ++at) {
    // A comma goes where the digits left are a multiple of three: in 1234567 before the 2 (6 left)
    // and the 5 (3 left). `at > sign` keeps one from leading, as in -123.
    if (at > sign && (digits.size() - at) % 3 == 0) {
      grouped += ',';
    }
    grouped += digits[at];
  }
  return grouped;
}

std::string TrimRight(std::string_view text) {
  std::size_t length = text.size();
  while (length > 0 && text[length - 1] == ' ') {
    --length;
  }
  return std::string(text.substr(0, length));
}

std::string ToUpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

}  // namespace brmk
