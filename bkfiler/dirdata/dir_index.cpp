/*
 * Readies an open DIR file for indexing: looks for a mark in its last byte, cuts that off, and
 * turns a finished scan into the rows of a DirFile. The mark has to be gone before the length goes
 * to IndexDirFile, because the last entry runs to that length and would take the mark in.
 */
#include "bkfiler/dirdata/dir_index.h"

#include "common/errors.h"

namespace brmk::bkfiler {

namespace {

constexpr char kEndOfFileMark = 26;

}  // namespace

DosError LengthWithoutEndOfFileMark(FileHandle handle, std::int64_t length_bytes,
                                    std::int64_t& text_length) {
  text_length = length_bytes;
  if (length_bytes == 0) {
    return kOk;
  }
  char last = 0;
  if (const DosError error = ReadBytesAt(handle, length_bytes - 1, &last, 1); error != kOk) {
    return error;
  }
  if (last == kEndOfFileMark) {
    --text_length;
  }
  return kOk;
}

DosError DropEndOfFileMark(FileHandle handle, std::int64_t& length_bytes) {
  std::int64_t text_length = 0;
  // A file without the mark leaves here too, with kOk and untouched.
  if (const DosError error = LengthWithoutEndOfFileMark(handle, length_bytes, text_length);
      error != kOk || text_length == length_bytes) {
    return error;
  }
  if (const DosError error = SetFileLength(handle, text_length); error != kOk) {
    return error;
  }
  // Set only after the cut has succeeded, so that after a failure the caller still holds the uncut
  // length.
  length_bytes = text_length;
  return kOk;
}

DosError IndexDirFile(FileHandle handle, std::int64_t length_bytes, const DirScan& scan,
                      int conference, int dir_number, DirFile& dir) {
  dir.handle = handle;
  dir.loaded_length = length_bytes;
  dir.length_bytes = length_bytes;
  dir.line_count = scan.line_count;
  dir.entries.clear();
  dir.entries.reserve(scan.entry_starts.size());
  for (std::size_t i = 0; i < scan.entry_starts.size(); ++i) {
    // Both positions count from 1, so starts 101 and 181 in a file of 250 bytes give the ranges
    // 101-180 and 181-250.
    const std::int64_t end =
        i + 1 < scan.entry_starts.size() ? scan.entry_starts[i + 1] - 1 : length_bytes;
    dir.entries.push_back({scan.entry_starts[i], end, static_cast<std::int16_t>(conference),
                           static_cast<std::int16_t>(dir_number), kNoAction});
  }
  // A first entry at 101 leaves 100 header bytes; without entries the whole text is header.
  const std::int64_t header_bytes =
      scan.entry_starts.empty() ? length_bytes : scan.entry_starts.front() - 1;
  dir.header.assign(static_cast<std::size_t>(header_bytes), '\0');
  if (header_bytes == 0) {
    return kOk;
  }
  const DosError error = ReadBytesAt(handle, 0, dir.header.data(), dir.header.size());
  if (error != kOk) {
    // The zero bytes put in by the assign must not pass for a header; the entries stay filled.
    dir.header.clear();
  }
  return error;
}

}  // namespace brmk::bkfiler
