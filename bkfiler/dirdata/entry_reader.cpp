#include "bkfiler/dirdata/entry_reader.h"

#include <algorithm>

#include "common/errors.h"

namespace brmk::bkfiler {

EntryReader::EntryReader(FileHandle handle, std::int64_t file_length_bytes)
    : handle_(handle), file_length_bytes_(file_length_bytes) {}

DosError EntryReader::Read(std::int64_t start, std::int64_t end, std::string_view& bytes) {
  bytes = {};
  const std::int64_t first = std::max<std::int64_t>(start - 1, 0);
  const std::int64_t last = std::min(end, file_length_bytes_);  // one past the last, from 0
  if (last <= first) {
    return kOk;
  }
  if (first < window_offset_ || last > window_offset_ + window_bytes_) {
    const std::int64_t window_wanted = file_length_bytes_ <= kWholeFileWindowBytes
                                           ? file_length_bytes_
                                           : std::max(kSmallWindowBytes, last - first);
    window_offset_ = file_length_bytes_ <= kWholeFileWindowBytes ? 0 : first;
    window_bytes_ = std::min(window_wanted, file_length_bytes_ - window_offset_);
    if (window_bytes_ > window_capacity_) {
      window_.reset(new char[static_cast<std::size_t>(window_bytes_)]);
      window_capacity_ = window_bytes_;
    }
    const DosError error = ReadBytesAt(handle_, window_offset_, window_.get(),
                                       static_cast<std::size_t>(window_bytes_));
    if (error != kOk) {
      window_bytes_ = 0;
      return error;
    }
  }
  bytes = std::string_view(window_.get() + (first - window_offset_),
                           static_cast<std::size_t>(last - first));
  return kOk;
}

}  // namespace brmk::bkfiler
