/*
 * Reads and appends the entries of an open DIR file through its index in memory, where each row
 * holds the first and last byte of an entry, counted from 1. The readers cut an entry's bytes into
 * lines, split at kMaxEntryLines between the two of them. AppendEntry and DiscardChanges first
 * call CheckDirStillOurs, which relies on `length_bytes` being kept in step with the file.
 */
#include "bkfiler/dirdata/dir_file.h"

#include <algorithm>
#include <limits>

#include "bkfiler/dirdata/dir_lines.h"
#include "common/errors.h"

namespace brmk::bkfiler {

namespace {

// The most bytes of an entry that ReadEntryLines reads: far more than 16 lines of a DIR file.
constexpr std::int64_t kMaxEntryReadBytes = 64 * 1024;

// The bytes of entry `entry`, at most `max_bytes` of them.
DosError ReadEntryBytes(const DirFile& dir, int entry, std::int64_t max_bytes, std::string& bytes) {
  bytes.clear();
  if (entry < 1 || entry > static_cast<int>(dir.entries.size())) {
    return kInvalidParameter;
  }
  const DirEntry& row = dir.entries[static_cast<std::size_t>(entry - 1)];
  // A row without a valid range has no text, which is not an error.
  if (row.start < 1 || row.end < row.start) {
    return kOk;
  }
  // Both ends are included: start 101 and end 140 give 40 bytes, read from offset 100.
  bytes.assign(static_cast<std::size_t>(std::min(row.end - row.start + 1, max_bytes)), '\0');
  std::size_t bytes_read = 0;
  const DosError error =
      ReadBytesAt(dir.handle, row.start - 1, bytes.data(), bytes.size(), &bytes_read);
  bytes.resize(bytes_read);
  // A file that ends inside the entry gives the bytes it still has.
  return error == kInputPastEnd ? kOk : error;
}

// The lines of `bytes` from line `first` (from 0) on, at most `max_lines`, without their line
// ends.
std::vector<std::string> LinesOf(const std::string& bytes, int first, int max_lines) {
  std::vector<std::string> lines;
  std::size_t line_start = 0;
  // `line` counts the lines passed and lines.size() those kept, so skipped lines don't use up
  // `max_lines`. A last line without a line feed still counts, and a final line feed adds no empty
  // line.
  for (int line = 0; line_start < bytes.size() && static_cast<int>(lines.size()) < max_lines;
       ++line) {
    std::size_t line_end = bytes.find('\n', line_start);
    const std::size_t next = line_end == std::string::npos ? bytes.size() : line_end + 1;
    line_end = line_end == std::string::npos ? bytes.size() : line_end;
    if (line_end > line_start && bytes[line_end - 1] == '\r') {
      --line_end;
    }
    if (line >= first) {
      lines.push_back(bytes.substr(line_start, line_end - line_start));
    }
    line_start = next;
  }
  return lines;
}

}  // namespace

DosError CheckDirStillOurs(const DirFile& dir) {
  if (!HandleStillNamesFile(dir.handle, dir.path)) {
    // A check that fails without a file error means that the path now leads to another file,
    // reported as a sharing conflict.
    return LastFileError() == kOk ? kSharingConflict : LastFileError();
  }
  std::int64_t length_bytes = 0;
  if (const DosError error = FileLength(dir.handle, length_bytes); error != kOk) {
    return error;
  }
  return length_bytes == dir.length_bytes ? kOk : kSharingConflict;
}

bool HasActions(const DirFile& dir) {
  return std::any_of(dir.entries.begin(), dir.entries.end(),
                     [](const DirEntry& entry) { return entry.action != kNoAction; });
}

DosError ReadEntryLines(const DirFile& dir, int entry, std::vector<std::string>& lines) {
  std::string bytes;
  const DosError error = ReadEntryBytes(dir, entry, kMaxEntryReadBytes, bytes);
  lines = error == kOk ? LinesOf(bytes, 0, kMaxEntryLines) : std::vector<std::string>{};
  return error;
}

// Reads without a byte limit and begins at the line where ReadEntryLines stops.
DosError ReadLinesAfterShown(const DirFile& dir, int entry, std::vector<std::string>& lines) {
  std::string bytes;
  const DosError error =
      ReadEntryBytes(dir, entry, std::numeric_limits<std::int64_t>::max(), bytes);
  lines = error == kOk ? LinesOf(bytes, kMaxEntryLines, std::numeric_limits<int>::max())
                       : std::vector<std::string>{};
  return error;
}

DosError LineEndBeforeAppending(FileHandle handle, std::int64_t length_bytes,
                                std::string& line_end) {
  line_end.clear();
  if (length_bytes == 0) {
    return kOk;
  }
  char last = '\n';
  if (const DosError error = ReadBytesAt(handle, length_bytes - 1, &last, 1); error != kOk) {
    return error;
  }
  if (last != '\n') {
    line_end = kLineEnd;
  }
  return kOk;
}

// Writes the lines at the end of the file and points row `entry` at them; the number one past the
// last row adds a row. Earlier text of an existing entry stays in the file.
DosError AppendEntry(DirFile& dir, int entry, const std::vector<std::string>& lines) {
  if (const DosError error = CheckDirStillOurs(dir); error != kOk) {
    return error;
  }
  const std::int64_t length_bytes = dir.length_bytes;
  std::string text;
  if (const DosError error = LineEndBeforeAppending(dir.handle, length_bytes, text); error != kOk) {
    return error;
  }
  if (dir.entries.empty()) {
    text += NewDirHeader();
  }
  // Must be taken before the entry's lines join `text`, since only the part ahead of them belongs
  // to the header.
  const std::string header_addition = dir.entries.empty() ? text : std::string();
  // With 100 bytes in the file and nothing put ahead, the entry starts at byte 101; 40 bytes of
  // lines then make its end and the new length 140.
  const std::int64_t entry_start = length_bytes + static_cast<std::int64_t>(text.size()) + 1;
  for (const std::string& line : lines) {
    text += line;
    text += kLineEnd;
  }
  if (const DosError error = SeekFile(dir.handle, length_bytes); error != kOk) {
    return error;
  }
  if (const DosError error = WriteBytes(dir.handle, text.data(), text.size()); error != kOk) {
    // No part of a line stays behind. Should the cut fail too, the file is longer than the
    // index knows, and CheckDirStillOurs refuses every later write.
    static_cast<void>(SetFileLength(dir.handle, length_bytes));
    return error;
  }
  // The index changes only from here on, after the write has succeeded, so a failure leaves it as
  // it was.
  dir.header += header_addition;
  if (entry == static_cast<int>(dir.entries.size()) + 1) {
    dir.entries.push_back({});
  }
  DirEntry& row = dir.entries[static_cast<std::size_t>(entry - 1)];
  row.start = entry_start;
  row.end = length_bytes + static_cast<std::int64_t>(text.size());
  dir.length_bytes = row.end;
  return kOk;
}

DosError DiscardChanges(DirFile& dir) {
  DosError error = CheckDirStillOurs(dir);
  // Cuts off what was appended since loading, but only while the file is still the one that was
  // loaded.
  if (error == kOk && dir.length_bytes > dir.loaded_length) {
    error = SetFileLength(dir.handle, dir.loaded_length);
  }
  const DosError closed = CloseDirFile(dir);
  // The file is closed in every case, and the earlier error takes precedence over one from
  // closing.
  return error != kOk ? error : closed;
}

DosError CloseDirFile(DirFile& dir) {
  if (dir.handle == kNoHandle) {
    return kOk;
  }
  const DosError error = CloseFile(dir.handle);
  // Forgotten even when closing fails, so a second call does nothing and returns kOk.
  dir.handle = kNoHandle;
  return error;
}

}  // namespace brmk::bkfiler
