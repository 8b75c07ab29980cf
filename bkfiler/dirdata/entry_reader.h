#pragma once
// Reads byte ranges of an open DIR file through one window, so that passes over its entries
// (keys for the sort, the copy into the new file) cost few reads: the window holds the whole
// file when it is at most kWholeFileWindowBytes long, else kSmallWindowBytes from the range
// last asked for. One reader serves every pass of a save, so that the file is read once.

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/files.h"

namespace brmk::bkfiler {

class EntryReader {
 public:
  static constexpr std::int64_t kWholeFileWindowBytes = 64 * 1024 * 1024;
  static constexpr std::int64_t kSmallWindowBytes = 256 * 1024;

  // Pre: `handle` stays open while the reader is used; `file_length_bytes` is its length.
  EntryReader(FileHandle handle, std::int64_t file_length_bytes);

  // The bytes from `start` (counted from 1) through `end`, or the part of them that lies in the
  // file; valid until the next call. Returns the file routines' error number.
  DosError Read(std::int64_t start, std::int64_t end, std::string_view& bytes);

 private:
  FileHandle handle_;
  std::int64_t file_length_bytes_;
  std::unique_ptr<char[]> window_;  // not cleared first: every byte used is read into it
  std::int64_t window_capacity_ = 0;
  std::int64_t window_offset_ = 0;  // the file offset (from 0) of window_[0]
  std::int64_t window_bytes_ = 0;   // bytes of window_ that hold file data
};

}  // namespace brmk::bkfiler
