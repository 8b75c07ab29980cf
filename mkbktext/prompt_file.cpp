/*
 * Reads, writes and fills up the fixed-record prompt file. Defaults become 80-byte records in
 * StoredDefault, using the lengths in the caller's PromptTable, and go to disk through
 * WritePromptRecord. BringToSize ties these together, and its changes to the table stay in force
 * for the caller's later defaults.
 */
#include "mkbktext/prompt_file.h"

#include <algorithm>
#include <string>

#include "common/errors.h"

namespace brmk::mkbktext {

PromptRecord RecordOf(std::string_view text) {
  PromptRecord record;
  record.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), record.size()), record.begin());
  return record;
}

PromptRecord StoredDefault(const PromptTable& table, int record_number) {
  std::string_view text = DefaultText(record_number);
  if (!IsRightJustified(record_number)) {
    return RecordOf(text);
  }
  // The last L characters of L blanks followed by the text.
  std::size_t field_chars = static_cast<std::size_t>(table.MaxLength(record_number));
  std::string aligned(field_chars, ' ');
  aligned += text;
  // A 3-character text with maximum 80 makes 83 characters; dropping the first 3 leaves 77 blanks
  // and the text.
  return RecordOf(std::string_view(aligned).substr(aligned.size() - field_chars));
}

int ReadPromptRecord(FileHandle handle, int record_number, PromptRecord& record) {
  return ReadRecord(handle, record_number, record.size(), record.data());
}

int WritePromptRecord(FileHandle handle, int record_number, const PromptRecord& record) {
  return WriteRecord(handle, record_number, record.size(), record.data());
}

int WriteStoredDefault(FileHandle handle, const PromptTable& table, int record_number) {
  return WritePromptRecord(handle, record_number, StoredDefault(table, record_number));
}

int BringToSize(FileHandle handle, PromptTable& table) {
  std::int64_t length_bytes = 0;
  if (int error = FileLength(handle, length_bytes); error != kOk) {
    return error;
  }
  // A partial record is not counted: 1,000 bytes give 12, and the write of record 13 then replaces
  // the 40 stray bytes.
  std::int64_t records = length_bytes / static_cast<std::int64_t>(kPromptRecordBytes);
  if (records > kPromptRecordCount) {
    return SetFileLength(handle, std::int64_t{kPromptRecordCount} * kPromptRecordBytes);
  }
  if (records == kPromptRecordCount) {
    return kOk;
  }
  for (int n = static_cast<int>(records) + 1; n <= kPromptRecordCount; ++n) {
    // The length must be raised before the write, since StoredDefault aligns by it.
    if (IsHidden(n)) {
      table.SetMaxLength(n, static_cast<int>(kPromptRecordBytes));
    }
    if (int error = WriteStoredDefault(handle, table, n); error != kOk) {
      return error;
    }
  }
  return SyncFile(handle);
}

int CreatePromptFile(std::string_view dos_path) {
  FileHandle handle = kNoHandle;
  if (int error = CreateFile(dos_path, handle); error != kOk) {
    return error;
  }
  PromptTable table;
  int error = BringToSize(handle, table);
  // The file is closed even when filling failed, and the earlier error is the one reported.
  int close_error = CloseFile(handle);
  return error != kOk ? error : close_error;
}

}  // namespace brmk::mkbktext
