#pragma once
// A DIR file being worked on and its entry index. The text is never held in memory: the index
// keeps the byte range of every entry in the file, and an edited or added entry is appended to
// the end of the same file while its index row is pointed at the new copy. Leaving the file
// either writes a new one from the index (write_sorted_dir.h) or cuts the file back to its
// loaded length (Discard).

#include <cstdint>
#include <string>
#include <vector>

#include "common/files.h"

namespace brmk::bkfiler {

// What is to happen to an entry's file when the DIR file is left.
enum EntryAction : std::int16_t {
  kNoAction = 0,
  kCopyAction = 'C',
  kDeleteAction = 'D',
  kMoveAction = 'M',
};

// One row of the entry index. Positions are counted from 1.
struct DirEntry {
  std::int64_t start = 0;  // the entry's first byte; 0 drops the entry from a rewrite
  std::int64_t end = 0;    // the entry's last byte
  std::int16_t target_conference = 0;
  std::int16_t target_dir = 0;
  std::int16_t action = kNoAction;
};

// The most lines of an entry that are read for showing it.
inline constexpr int kMaxEntryLines = 16;

struct DirFile {
  std::string path;                // DOS path of the DIR file
  FileHandle handle = kNoHandle;   // open for reading and writing while the file is worked on
  std::int64_t loaded_length = 0;  // the length after the load (and its additions from disk)
  std::int64_t length_bytes = 0;   // the length with this program's appends
  std::int64_t line_count = 0;
  std::string header;             // every byte in front of the first file line
  std::vector<DirEntry> entries;  // entry i is entries[i - 1]
};

// kOk when the DIR file is still the one opened and no other program has changed its length
// since (its length is the loaded length with this program's appends), so that the index
// still describes it whole. Otherwise kSharingConflict, or the error of the check.
DosError CheckDirStillOurs(const DirFile& dir);

// True when any entry is marked for copy, move or delete.
bool HasActions(const DirFile& dir);

// Reads the lines of entry `entry` (from 1), at most kMaxEntryLines: the lines from its start
// while the position stays within its range, without their line ends. Returns the file
// routines' error number.
DosError ReadEntryLines(const DirFile& dir, int entry, std::vector<std::string>& lines);
// The lines of entry `entry` after the first kMaxEntryLines (none for a shorter entry), without
// their line ends: an edited entry keeps them after its edited lines.
DosError ReadLinesAfterShown(const DirFile& dir, int entry, std::vector<std::string>& lines);

// The line end to write before text appended after the first `length_bytes` bytes of the open
// file `handle`: CR LF when they end in a line without one, else nothing. Returns the file
// routines' error number.
DosError LineEndBeforeAppending(FileHandle handle, std::int64_t length_bytes,
                                std::string& line_end);

// Writes `lines`, each followed by CR LF, at the end of the DIR file and points entry `entry`
// at them; entry count + 1 adds an entry. The first entry added to a file that had none is
// preceded by the header of a new DIR file, and a file whose last line has no line end gets
// one first, so that the new lines stand on lines of their own. Refused with kSharingConflict,
// writing nothing, when CheckDirStillOurs fails; a failed write leaves the file as it was. Pre: 1
// <= entry <= entries.size() + 1.
DosError AppendEntry(DirFile& dir, int entry, const std::vector<std::string>& lines);

// Leaves the DIR file without keeping the changes: closes it and cuts it back to its loaded
// length, which drops every appended entry. A file that CheckDirStillOurs finds changed by
// another program is left alone (kSharingConflict).
DosError DiscardChanges(DirFile& dir);

// Closes the DIR file, leaving it as it is (kOk when it is not open). The close of a file this
// program wrote to can be the first to tell that the data did not reach the disk.
[[nodiscard]] DosError CloseDirFile(DirFile& dir);

}  // namespace brmk::bkfiler
