#pragma once
// One pass over a DIR file: its bytes a block at a time, its lines, where its entries start, and
// their names.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bkfiler/dirdata/dir_lines.h"
#include "common/files.h"
#include "common/mapped_file.h"
#include "common/side_task.h"

namespace brmk::bkfiler {

struct DirScan {
  std::int64_t line_count = 0;
  // Positions (from 1) of the file lines, in file order: where each entry starts.
  std::vector<std::int64_t> entry_starts;
  // The first 12 characters of every file line (when asked for).
  std::unordered_set<std::string> names;
};

// Finds the lines of the first `length_bytes` bytes of a file given in order, a block at a time
// (the bytes past them are passed over): a line ends after its LF (a CR in front of the LF
// belongs to the line end); a last line without a line end counts when it is not empty.
// Positions are those of the bytes themselves, so lines that end in a bare LF are placed right
// too.
class DirScanner {
 public:
  // Starts `scan` afresh; `collect_names` collects the names of the file lines. The first byte
  // given is at position `first_position` of the file (one that starts a line).
  DirScanner(std::int64_t length_bytes, bool collect_names, DirScan& scan,
             std::int64_t first_position = 1);

  void Take(std::string_view block);
  // Counts a last line without a line end. Pre: called once, after the last block.
  void Finish();

 private:
  // Adds the next bytes of a line that runs across blocks.
  void Carry(std::string_view piece);
  std::string_view CarriedHead() const;
  void EndLine(std::string_view head);

  std::int64_t left_bytes_;  // of the bytes to scan, not yet taken
  bool collect_names_;
  DirScan& scan_;
  // The line being read: its position, its length so far, and its first bytes (those that
  // decide whether it is a file line), kept while it runs across blocks.
  std::int64_t line_start_;
  std::size_t line_length_ = 0;
  char line_head_[kFileLineTestBytes] = {};
};

// The scan of the first `length_bytes` bytes of an open file, as ScanDirFile makes it, on a
// thread of its own, so that the load can copy the file meanwhile. The file is mapped (or, where it
// cannot be, read into memory) when the scan starts; the thread reads nothing but the mapping.
class DirScanThread {
 public:
  DirScanThread() = default;
  DirScanThread(const DirScanThread&) = delete;
  DirScanThread& operator=(const DirScanThread&) = delete;
  // Waits for the scan.
  ~DirScanThread();

  // Starts the scan into `scan`, which is not to be used until Wait returns. Returns the file
  // routines' error number of mapping the file (the scan has then not started).
  DosError Start(FileHandle handle, std::int64_t length_bytes, bool collect_names, DirScan& scan);
  // Waits for the scan. Returns its error number (62 for a file cut shorter meanwhile).
  DosError Wait();

 private:
  void Run();

  MappedFile file_;
  bool collect_names_ = false;
  DirScan* scan_ = nullptr;
  std::unique_ptr<SideTask> scanning_;  // from a successful Start
  DosError error_ = kOk;
};

// Scans the first `length_bytes` bytes of an open file with a DirScanner, reading them through
// a mapping; a long file is scanned in two parts side by side, split at a line end, whose scans
// are joined. Returns the file routines' error number (62 for a file cut shorter meanwhile).
DosError ScanDirFile(FileHandle handle, std::int64_t length_bytes, bool collect_names,
                     DirScan& scan);

}  // namespace brmk::bkfiler
