/*
 * Moves fixed-length records in order between callers and files. Start measures the file and sizes
 * the block; Read copies from that block and has ReadBlock refill it once next_record_ lies beyond
 * it. Until Start succeeds the record count is 0, so Read reports the end.
 */
#include "common/record_streams.h"

#include <algorithm>
#include <cstring>

namespace brmk {

RecordReader::RecordReader(FileHandle handle, std::size_t record_len_bytes)
    : handle_(handle), record_len_bytes_(record_len_bytes) {}

DosError RecordReader::Start() {
  record_count_ = 0;
  next_record_ = 1;
  block_first_record_ = 1;
  block_records_ = 0;
  // Must come before the divisions by the record length below.
  if (record_len_bytes_ == 0) {
    return kBufferTooSmall;
  }
  std::int64_t length_bytes = 0;
  if (DosError error = FileLength(handle_, length_bytes); error != kOk) {
    return error;
  }
  record_count_ = length_bytes / static_cast<std::int64_t>(record_len_bytes_);
  // Records of 100 bytes give 655 to a block (65,500 bytes); one longer than the block size still
  // gets room for itself.
  std::size_t records_a_block = std::max<std::size_t>(1, kRecordBlockBytes / record_len_bytes_);
  block_.resize(records_a_block * record_len_bytes_);
  return kOk;
}

DosError RecordReader::Read(void* record) {
  if (AtEnd()) {
    return kInputPastEnd;
  }
  if (next_record_ >= block_first_record_ + block_records_) {
    if (DosError error = ReadBlock(); error != kOk) {
      // Without this step a caller looping until AtEnd would meet the same failing record forever.
      ++next_record_;
      return error;
    }
  }
  auto index = static_cast<std::size_t>(next_record_ - block_first_record_);
  std::memcpy(record, block_.data() + index * record_len_bytes_, record_len_bytes_);
  ++next_record_;
  return kOk;
}

// Reads the block that starts at next_record_: as many records as it holds, or the rest.
DosError RecordReader::ReadBlock() {
  block_records_ = 0;
  block_first_record_ = next_record_;
  auto records_a_block = static_cast<std::int64_t>(block_.size() / record_len_bytes_);
  // With 1000 records, 655 to a block and next_record_ at 656, this asks for the last 345.
  std::int64_t wanted = std::min(records_a_block, record_count_ - next_record_ + 1);
  std::size_t bytes_read = 0;
  DosError error =
      ReadBytesAt(handle_, (next_record_ - 1) * static_cast<std::int64_t>(record_len_bytes_),
                  block_.data(), static_cast<std::size_t>(wanted) * record_len_bytes_, &bytes_read);
  // A file that shrank still gives the whole records that arrived.
  block_records_ = static_cast<std::int64_t>(bytes_read / record_len_bytes_);
  // When not even one whole record arrived, the error goes back to Read.
  if (error == kInputPastEnd && block_records_ > 0) {
    return kOk;
  }
  return error;
}

DosError RecordWriter::Write(const void* record) {
  DosError error = file_.Append(record, record_len_bytes_);
  if (error == kOk) {
    ++records_written_;
  }
  return error;
}

}  // namespace brmk
