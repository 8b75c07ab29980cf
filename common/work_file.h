#pragma once
// Work files of whole-file rewrites. A rewrite never changes a file in place: it writes the new
// contents into a work file beside the file it replaces, syncs it, and renames it over the old
// file in one step (ReplaceFile), keeping the old file as a backup where one is named. A work
// file that is abandoned (after a failure, on an early return, or destroyed before it is put in
// place) deletes itself, and while it exists its host path is registered as a transient file,
// so that a signal that ends the program removes it as well.
//
// Finishing (everything written and synced) and putting in place are separate steps, so that a
// rewrite of several files that must stay in step (a pack, a sort with its indexes) can build
// every new file completely before it replaces any; replacement() tells what putting each one
// in place does, which is what a record of the pending renames needs to hold. Release() hands a
// finished work file over to such a record (replacement_journal.h), which then puts it in place.
//
// A scratch file (the key file of a sort, a list of names) names no target: it is finished,
// read through its path and abandoned.
//
// A work file that replaces a file also starts the writing out of what it has written every
// kWorkFileWriteBackBytes, so that the disk writes while the rest is made and the sync that
// finishes it waits for the last part only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos_path.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/owned_file.h"

namespace brmk {

// The bytes a work file collects before it writes them.
inline constexpr std::size_t kWorkFileBlockBytes = 64 * 1024;
// How many bytes written a work file that replaces a file lets gather before it starts writing
// them out.
inline constexpr std::int64_t kWorkFileWriteBackBytes = 1024 * 1024;

// What putting a work file in place does: `work_dos_path` is renamed over `target_dos_path`,
// and the old target, if any, is kept as `backup_dos_path` (an older backup replaced).
struct FileReplacement {
  std::string target_dos_path;  // empty for a scratch file
  std::string work_dos_path;    // beside the target, e.g. the target's name + ".$$$"
  std::string backup_dos_path;  // empty: the old file is not kept
};

class WorkFile {
 public:
  WorkFile() = default;
  WorkFile(WorkFile&& other) noexcept;
  WorkFile& operator=(WorkFile&& other) noexcept;
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;
  // Abandons the work file unless it was put in place.
  ~WorkFile();

  // Creates the work file, empty (an old file of that name is replaced). A work file that names
  // the target or the backup, or a work file object already used, gives kInvalidParameter.
  [[nodiscard]] DosError Create(FileReplacement names);
  // Makes the work file, finished, hold what the file at `original_dos_path` holds: a second
  // name of that file (a hard link, which costs no copy) where the file system allows it, else
  // a copy, written and synced. For the backup of a rewrite of several files: put in place with
  // the rest, it keeps the old file under the backup's name. Pre: nothing writes the original in
  // place until the work file is put in place or abandoned (a hard link would see it).
  [[nodiscard]] DosError CreateCopyOf(FileReplacement names, std::string_view original_dos_path);
  // Appends `count` bytes. They are collected and written a block at a time.
  [[nodiscard]] DosError Append(const void* bytes, std::size_t count);
  // Appends `count` bytes of the open file `source` (at `source_dos_path`) from byte `offset`
  // on, leaving its position as it was. The kernel copies them from file to file without
  // passing them through this program's memory where the file systems allow it; elsewhere, and
  // for the rest of a copy the kernel stopped, they are read and written a block at a time.
  // Each block counts as a read of the source and a write of the work file for fault injection.
  // A failure to read the source (62 when it is shorter) abandons the work file as a failed
  // write does, and failed_dos_path() names the source.
  [[nodiscard]] DosError AppendCopy(std::string_view source_dos_path, FileHandle source,
                                    std::int64_t offset, std::int64_t count);
  // Writes what is collected and starts writing the file to the disk, without waiting: a
  // rewrite of several files flushes each when it is written and finishes them all at the end,
  // so that the disk writes them together. Appending may go on afterwards.
  [[nodiscard]] DosError Flush();
  // Writes what is collected, syncs the file to the disk and closes it. A finished work file
  // waits to be put in place (or, a scratch file, to be read and abandoned). A scratch file is
  // not synced: it is read back and deleted, and never needs to outlive a crash.
  [[nodiscard]] DosError Finish();
  // Finish for several work files at once, the ones already finished passed over: each writes
  // what it has collected, then they are synced side by side (SyncTogether) and closed. The first
  // failure is returned and `failed` names its work file (abandoned, as by Finish); null when
  // none failed.
  [[nodiscard]] static DosError FinishAll(std::span<WorkFile* const> files,
                                          const WorkFile*& failed);
  // Pre: finished. Renames the work file over the target, keeping the backup where one is
  // named (ReplaceFile). A scratch file gives kInvalidParameter.
  [[nodiscard]] DosError PutInPlace();
  // Finish, then PutInPlace.
  [[nodiscard]] DosError Commit();
  // Closes and deletes the work file now; nothing when none exists or it was put in place.
  void Abandon();
  // Pre: finished. Hands the work file over to whoever puts it in place (a journal of pending
  // renames): from now on it is neither deleted when this object is abandoned or destroyed nor
  // removed by a signal that ends the program. Returns what putting it in place does. A work file
  // that is not finished gives kInvalidParameter and is left as it was.
  [[nodiscard]] DosError Release();

  // Every step returns the first error again once one has failed, and a failure abandons the
  // work file at once: the target and its backup stay as they were.

  const FileReplacement& replacement() const { return names_; }
  // True once Finish (or CreateCopyOf) has made it whole, until it is put in place.
  bool finished() const { return state_ == State::kFinished; }
  // Bytes appended so far.
  std::int64_t length_bytes() const { return length_bytes_; }
  // The DOS path of the file that the first failure concerns: the work file (create, write,
  // sync, close), the backup, or the target (the replace); empty while none has failed.
  const std::string& failed_dos_path() const { return failed_dos_path_; }

 private:
  enum class State { kUnused, kOpen, kFinished, kPlaced, kReleased, kAbandoned };

  // Resolves the work file's name into `work`; one that names the target or the backup fails.
  DosError CheckNames(HostPath& work);
  DosError WriteCollected();
  // Pre: open and written. Closes the file: it is finished.
  DosError CloseWritten();
  // Writes `count` bytes at the end of the file, and starts writing out what has gathered.
  DosError Write(const void* bytes, std::size_t count);
  // Counts `count` bytes written at the end of the file, and starts writing out what has
  // gathered.
  DosError WroteOut(std::int64_t count);
  // Appends `count` bytes of `source` from `offset` on through `block` (read, then written).
  DosError CopyThroughMemory(std::string_view source_dos_path, FileHandle source,
                             std::int64_t offset, std::int64_t count,
                             std::vector<std::byte>& block);
  // Records the first failure, and the file it concerns, and abandons the work file.
  DosError Failed(DosError error, const std::string& dos_path);

  FileReplacement names_;
  State state_ = State::kUnused;
  OwnedFile file_;
  std::vector<std::byte> collected_;
  std::int64_t length_bytes_ = 0;
  std::int64_t unwritten_out_bytes_ = 0;  // written since the writing out was last started
  int transient_slot_ = -1;
  DosError error_ = kOk;
  std::string failed_dos_path_;
};

}  // namespace brmk
