#pragma once
// The file routines through which the programs reach their data files. Paths are DOS paths
// (see dos_path.h). Every routine returns an error number of errors.h (0 = success) and also
// leaves it in LastFileError(); none throws, prompts or prints. A failed read or write leaves
// the caller's buffer as it was, apart from the bytes a short read did deliver.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/errors.h"

namespace brmk {

// A file handle as the programs hold it; kNoHandle when none is open.
using FileHandle = int;
inline constexpr FileHandle kNoHandle = -1;

// Element sizes of the whole-array routines, besides a positive size in bytes.
inline constexpr int kElementInt16 = -1;
inline constexpr int kElementInt32 = -2;
inline constexpr int kElementSingle = -3;
inline constexpr int kElementDouble = -4;

// The error number of the most recent routine of this file, dos_path.h, locks.h or
// dir_search.h.
[[nodiscard]] DosError LastFileError();
// Records `error` as LastFileError() and returns it. For the routines' own use.
DosError SetLastFileError(DosError error);

// Opens an existing file (or device) for reading and writing; one opened read-only where the
// host refuses write access only when `read_only` is set.
[[nodiscard]] DosError OpenFile(std::string_view dos_path, FileHandle& handle,
                                bool read_only = false);
// Creates a file, or truncates an existing one, and opens it for reading and writing.
[[nodiscard]] DosError CreateFile(std::string_view dos_path, FileHandle& handle);
// Opens a file for reading and writing as a random-access open does: an existing file as it is,
// a missing one created empty, in one step, so that a file another program creates meanwhile is
// never truncated. Fails with "open" faults.
[[nodiscard]] DosError OpenOrCreateFile(std::string_view dos_path, FileHandle& handle);
// Opens printer port 1..3 for writing (BRMK_LPT1..BRMK_LPT3, see dos_path.h): only where a
// program prints. A printer that cannot be opened gives 68. Fails with "open" faults.
[[nodiscard]] DosError OpenPrinter(int port, FileHandle& handle);
[[nodiscard]] DosError CloseFile(FileHandle handle);
// Closes a file whose close has nothing to tell: one that was only read, or one given up after
// a failure that is reported instead. Never for a file written to (its close may be the first
// to report that the data did not reach the disk) or a printer.
void CloseIgnoringError(FileHandle handle);

// Reads `count` bytes at the current position. A short read gives 62 (bytes_read tells how
// many arrived); count 0 gives 83.
[[nodiscard]] DosError ReadBytes(FileHandle handle, void* buffer, std::size_t count,
                                 std::size_t* bytes_read = nullptr);
// Reads `count` bytes from `offset` bytes after the start of the file, leaving the current
// position as it was. Errors as ReadBytes; a negative offset gives kInvalidParameter.
[[nodiscard]] DosError ReadBytesAt(FileHandle handle, std::int64_t offset, void* buffer,
                                   std::size_t count, std::size_t* bytes_read = nullptr);
// Writes `count` bytes at the current position. A short write gives 61; count 0 gives 83.
[[nodiscard]] DosError WriteBytes(FileHandle handle, const void* buffer, std::size_t count);
// Reads record `record_number` (1-based) of `record_len_bytes` bytes. A short read gives 62,
// a record number below 1 kInvalidParameter, a record length of 0 gives 83.
[[nodiscard]] DosError ReadRecord(FileHandle handle, std::int64_t record_number,
                                  std::size_t record_len_bytes, void* buffer);
// Writes record `record_number` (1-based) of `record_len_bytes` bytes.
[[nodiscard]] DosError WriteRecord(FileHandle handle, std::int64_t record_number,
                                   std::size_t record_len_bytes, const void* buffer);
// Moves the position to `offset` bytes from the start of the file.
[[nodiscard]] DosError SeekFile(FileHandle handle, std::int64_t offset);
[[nodiscard]] DosError FilePosition(FileHandle handle, std::int64_t& offset);

[[nodiscard]] DosError FileLength(FileHandle handle, std::int64_t& length_bytes);
[[nodiscard]] DosError FileLengthByName(std::string_view dos_path, std::int64_t& length_bytes);
// True when the path names an existing regular file (sets LastFileError to 0 or 53/76/...).
bool FileExists(std::string_view dos_path);
[[nodiscard]] DosError DeleteFile(std::string_view dos_path);
// Deletes a file as tidying up (a run file, a part index after a failure): one that cannot be
// deleted is left where it is, and the caller goes on (or reports the failure that made it
// tidy up).
void DeleteIgnoringError(std::string_view dos_path);
// Renames; an existing target gives 58, a target on another drive 74. A target that differs
// from the source only in case renames the file to the new spelling.
[[nodiscard]] DosError RenameFile(std::string_view from_dos_path, std::string_view to_dos_path);
// Gives the existing file `existing_dos_path` the second name `new_dos_path` (a hard link): both
// names then lead to the same file. An existing new name gives 58, one on another drive 74; a
// file system without hard links refuses with its own number (75 and the like). Fails as
// "create".
[[nodiscard]] DosError LinkFile(std::string_view existing_dos_path, std::string_view new_dos_path);
// Renames `work_dos_path` over `target_dos_path` in one step (the target may exist), so that
// no moment exists in which the target is missing; the new file takes the old one's permission
// bits (and group, where allowed). With `backup_dos_path` the old target is first copied to that
// name (an older backup replaced, in one step, once the copy is complete and synced); a target
// that does not exist yet needs no backup, and an older one is then left alone. A failure
// leaves the target as it was; when the backup failed (`backup_failed`, where given, tells)
// the older backup is also as it was, and when the replace failed the backup is a copy of the
// target. Pre: the work file is synced.
[[nodiscard]] DosError ReplaceFile(std::string_view work_dos_path, std::string_view target_dos_path,
                                   std::string_view backup_dos_path = {},
                                   bool* backup_failed = nullptr);
// Gives the file at `to_dos_path` the modification time of the file at `from_dos_path`, so that
// a copy keeps the date its listing shows.
[[nodiscard]] DosError CopyModificationTime(std::string_view from_dos_path,
                                            std::string_view to_dos_path);
// Cuts or extends (with zero bytes) the file to `length_bytes`.
[[nodiscard]] DosError SetFileLength(FileHandle handle, std::int64_t length_bytes);
// Flushes the file's data to the disk (used before an atomic replace).
[[nodiscard]] DosError SyncFile(FileHandle handle);
// Starts writing the file's data to the disk without waiting for it, so that a SyncFile later
// finds less to wait for (several files written one after another are then written together).
// A file system that cannot is not an error.
[[nodiscard]] DosError StartWritingBack(FileHandle handle);
// Flushes the directory that holds `dos_path` (the file itself need not exist) to the disk, so
// that the names created, renamed or deleted in it survive a power loss. Fails as "sync".
[[nodiscard]] DosError SyncDirectoryOf(std::string_view dos_path);
// SyncFile of the open files `handles` and SyncDirectoryOf of `directories_of`, all at once:
// the syncs run side by side, so that the disk takes them together instead of one after
// another. `errors` gets the result of each, the files first; returns the first failure in that
// order, or 0. Pre: errors.size() == handles.size() + directories_of.size().
[[nodiscard]] DosError SyncTogether(std::span<const FileHandle> handles,
                                    std::span<const std::string_view> directories_of,
                                    std::span<DosError> errors);

// Which file a handle or a name leads to: two names, or a name and a handle, lead to the same
// file exactly when their identities are equal. A file renamed over the one a handle holds
// open gives its name a new identity, while the handle keeps the old one.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
[[nodiscard]] DosError IdentifyFile(FileHandle handle, FileIdentity& identity);
[[nodiscard]] DosError IdentifyPath(std::string_view dos_path, FileIdentity& identity);
// True when `dos_path` still names the file open as `handle`: no other file has been put in
// its place (renamed over it, or deleted and created anew) since it was opened. False, with
// LastFileError set, when either cannot be examined (a failed check is never taken as a yes).
// Fails with "identify" faults.
bool HandleStillNamesFile(FileHandle handle, std::string_view dos_path);

// Writes `count` elements from memory to a new file (created or replaced), in pieces of at
// most 32 KB. `element_size` is a size in bytes or one of the kElement codes.
[[nodiscard]] DosError WriteArrayFile(std::string_view dos_path, const void* data,
                                      std::int64_t count, int element_size);
// Reads `count` elements from the start of a file into memory, in pieces of at most 32 KB.
[[nodiscard]] DosError ReadArrayFile(std::string_view dos_path, void* data, std::int64_t count,
                                     int element_size);

// The host file descriptor behind a handle, or -1 (for the lock routines and tests).
int HostDescriptor(FileHandle handle);

// --- Fault injection, for tests only ---------------------------------------------------------
// Makes the named routine fail with `error` after it has succeeded `skip` more times, `times`
// times in a row (0: every call from then on, until ClearFaults); routine "any" matches every
// routine. A new fault for a routine replaces its old one. The environment variable
// BRMK_FAULT="routine:error[:skip[:times]]" (several joined by ",") sets the same at start
// (read on first use), so that a test can inject faults into a child program.
// Routine names: open, create, close, read, write, seek, length, exists, delete, rename,
// setlength, sync, backup, identify, lock, unlock, findfirst, findnext, run, any. ReadRecord
// and ReadBytesAt count as read, WriteRecord as write, FilePosition as seek, ReplaceFile as
// rename (a backup fault makes its copy of the old file fail once written); the whole-array
// routines go through create/open, write/read and close.
void InjectFault(std::string_view routine, int error, int skip = 0, int times = 0);
void ClearFaults();
// True while an injected fault has not yet given all its failures (one of `times` 0 never has).
bool FaultsPending();
// Returns the injected error for `routine`, consuming one use, or 0. For the routines' own use.
[[nodiscard]] DosError TakeInjectedFault(std::string_view routine);

}  // namespace brmk
