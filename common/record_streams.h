#pragma once
// Sequential passes over files of fixed-length records (user files, index files, SIG user
// files), a block of records at a time: RecordReader reads the records of an open file in
// order, RecordWriter appends records to a work file.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/work_file.h"

namespace brmk {

// The bytes a reader asks for at a time (rounded down to whole records, at least one).
inline constexpr std::size_t kRecordBlockBytes = 64 * 1024;

class RecordReader {
 public:
  // Pre: `handle` stays open while the reader is used; record_len_bytes > 0. The reader reads
  // at positions of its own, so the handle's file position is neither used nor moved.
  RecordReader(FileHandle handle, std::size_t record_len_bytes);

  // Measures the file and starts (again) at record 1. The reader then delivers the whole records
  // the file held at that moment; a part record at its end is not delivered.
  [[nodiscard]] DosError Start();
  // Copies the next record into `record` (record_len_bytes bytes). kOk; kInputPastEnd at the
  // end, and also when the file has shrunk below record_count() meanwhile; or the read's error.
  // A failed read leaves `record` alone and skips that one record: the next Read tries the
  // record after it.
  [[nodiscard]] DosError Read(void* record);

  bool AtEnd() const { return next_record_ > record_count_; }
  // Whole records in the file when Start measured it.
  std::int64_t record_count() const { return record_count_; }
  // The 1-based number of the record that Read delivers next.
  std::int64_t next_record() const { return next_record_; }

 private:
  DosError ReadBlock();

  FileHandle handle_;
  std::size_t record_len_bytes_;
  std::int64_t record_count_ = 0;
  std::int64_t next_record_ = 1;
  std::vector<std::byte> block_;
  std::int64_t block_first_record_ = 1;  // the record at the start of block_
  std::int64_t block_records_ = 0;       // whole records in block_
};

class RecordWriter {
 public:
  // Pre: `file` is created and outlives the writer; record_len_bytes > 0.
  RecordWriter(WorkFile& file, std::size_t record_len_bytes)
      : file_(file), record_len_bytes_(record_len_bytes) {}

  // Appends one record of record_len_bytes bytes (collected by the work file into blocks).
  [[nodiscard]] DosError Write(const void* record);
  // Records appended so far through this writer.
  std::int64_t records_written() const { return records_written_; }

 private:
  WorkFile& file_;
  std::size_t record_len_bytes_;
  std::int64_t records_written_ = 0;
};

}  // namespace brmk
