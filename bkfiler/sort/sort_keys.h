#pragma once
// The sort key of a DIR entry, taken from the first bytes of its file line, by one of three
// methods: the file name (12 characters as a 16-byte text key), the file size (the value of
// columns 15-21, a 32-bit key) or the file date (columns 24-31 as a day number, a 32-bit key).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/file_sort.h"

namespace brmk::bkfiler {

inline constexpr int kSortByName = 1;
inline constexpr int kSortBySize = 2;
inline constexpr int kSortByDate = 3;

// The method and direction of one kind of DIR (0 ascending, 1 descending), as the settings
// hold them. A method other than 2 or 3 sorts by name.
struct DirSortOrder {
  int method = kSortByName;
  int direction = 0;
};

// The bytes of an entry that a key is taken from (through the date's last column).
inline constexpr std::size_t kKeySourceBytes = 31;
inline constexpr std::size_t kNameKeyBytes = 16;

// The day number of a date that is not one: below every real date.
inline constexpr std::int32_t kBadDateDayNumber = -32768;

// The day number (1 = 1 January 1980) of a DIR date "mm-dd-yy": two digits each (a blank may
// stand for a leading zero), month 1-12, day 1-31; years 80-99 are 19yy and 00-79 20yy, so that
// the files of this century follow those of the last. Anything else gives kBadDateDayNumber.
std::int32_t DirDateDayNumber(std::string_view mm_dd_yy);

// The length of one key record of `method`: 16 or 4 bytes.
int KeyRecordBytes(int method);
// The key-table row for the file sort engine.
SortKey KeyTableRow(const DirSortOrder& order);
// Writes the key of an entry whose first bytes are `entry_head` (fewer than kKeySourceBytes
// when the entry is shorter) into `key`, KeyRecordBytes(method) bytes: the name padded with
// blanks; the integer value of the size columns (blanks or no digits count as 0); the day
// number of the date columns.
void PutSortKey(std::string_view entry_head, int method, std::uint8_t* key);

}  // namespace brmk::bkfiler
