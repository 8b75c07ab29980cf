/*
 * Turns index positions into byte ranges and copies them out of a mapping that the first copy
 * opens and later ones share.
 */
#include "bkfiler/dirdata/entry_reader.h"

#include <algorithm>

#include "common/errors.h"

namespace brmk::bkfiler {

EntryReader::EntryReader(FileHandle handle, std::int64_t file_length_bytes)
    : handle_(handle), file_length_bytes_(file_length_bytes) {}

ByteRange EntryReader::RangeOf(std::int64_t start, std::int64_t end) const {
  if (start < 1) {
    return {};
  }
  const std::int64_t first = start - 1;
  // An inclusive end from 1 equals an exclusive end from 0: 101 to 180 becomes offset 100 with 80
  // bytes.
  const std::int64_t last = std::min(end, file_length_bytes_);  // one past the last, from 0
  return last <= first ? ByteRange{} : ByteRange{first, static_cast<std::size_t>(last - first)};
}

DosError EntryReader::Copy(std::span<const ByteRange> ranges, std::uint8_t* out) {
  if (!opened_) {
    if (const DosError error = file_.Open(handle_, file_length_bytes_); error != kOk) {
      return error;
    }
    // Set only after success, so a failed open is tried again by the next copy.
    opened_ = true;
  }
  return file_.CopyRanges(ranges, out);
}

}  // namespace brmk::bkfiler
