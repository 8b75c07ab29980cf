/*
 * Turns the first bytes of a DIR entry into a fixed-length key and describes that key to the file
 * sort engine. KeyRecordBytes, KeyTableRow and PutSortKey must agree on length and type for a
 * given method, so each passes it through NormalMethod first.
 */
#include "bkfiler/sort/sort_keys.h"

#include <algorithm>
#include <cstring>

#include "bkfiler/dirdata/dir_lines.h"
#include "common/day_numbers.h"
#include "common/text.h"

namespace brmk::bkfiler {

namespace {

// The columns `column` to `column + count - 1` (from 1) of a line, or what of them it holds.
std::string_view Columns(std::string_view line, std::size_t column, std::size_t count) {
  // The test keeps substr from throwing when a line ends before the column; a line that ends
  // inside the columns gives fewer than `count` characters.
  return column - 1 < line.size() ? line.substr(column - 1, count) : std::string_view();
}

// A two-character number: two digits, or a blank and a digit; -1 otherwise.
int TwoDigitNumber(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.size() != 2 || !digit(text[1]) || !(digit(text[0]) || text[0] == ' ')) {
    return -1;
  }
  return (text[0] == ' ' ? 0 : text[0] - '0') * 10 + (text[1] - '0');
}

int NormalMethod(int method) {
  return method == kSortBySize || method == kSortByDate ? method : kSortByName;
}

}  // namespace

std::int32_t DirDateDayNumber(std::string_view mm_dd_yy) {
  if (mm_dd_yy.size() != 8 || mm_dd_yy[2] != '-' || mm_dd_yy[5] != '-') {
    return kBadDateDayNumber;
  }
  const int month = TwoDigitNumber(mm_dd_yy.substr(0, 2));
  const int day = TwoDigitNumber(mm_dd_yy.substr(3, 2));
  const int year = TwoDigitNumber(mm_dd_yy.substr(6, 2));
  // A part that is not a number arrives as -1, so the lower bounds reject it too.
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0) {
    return kBadDateDayNumber;
  }
  // A day past the end of its month runs on into the next month.
  return DayNumberOfDate(year < 80 ? 2000 + year : 1900 + year, month, day);
}

int KeyRecordBytes(int method) {
  return NormalMethod(method) == kSortByName ? static_cast<int>(kNameKeyBytes) : 4;
}

SortKey KeyTableRow(const DirSortOrder& order) {
  const int method = NormalMethod(order.method);
  return {0, static_cast<std::int16_t>(method == kSortByName ? kNameKeyBytes : kKeyInt32),
          static_cast<std::int16_t>(order.direction)};
}

void PutSortKey(std::string_view entry_head, int method, std::uint8_t* key) {
  switch (NormalMethod(method)) {
    case kSortBySize:
      PutInt32(key, IntegerValue(Columns(entry_head, kSizeColumn, kSizeColumns)));
      break;
    case kSortByDate:
      // A line too short for all eight date columns gets kBadDateDayNumber and so sorts before
      // real dates in ascending order.
      PutInt32(key, DirDateDayNumber(Columns(entry_head, kDateColumn, kDateColumns)));
      break;
    default: {
      const std::string_view name =
          entry_head.substr(0, std::min(entry_head.size(), kFileNameColumns));
      // The blanks go in first, so that a name of 8 characters ends up followed by 8 blanks.
      std::memset(key, ' ', kNameKeyBytes);
      std::memcpy(key, name.data(), name.size());
      break;
    }
  }
}

}  // namespace brmk::bkfiler
