#pragma once
// What the maintenance operations (index files, sort, pack, purge, phone formats) share: the
// files they read and rewrite, named from SRCONFIG, the names of their work files, how an
// operation ended, and the reading of a whole file of records.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/block_writer.h"
#include "common/errors.h"
#include "common/mapped_file.h"
#include "common/replacement_journal.h"
#include "common/srconfig.h"
#include "common/work_file.h"

namespace brmk::brmksm {

// Record numbers are 16-bit in the index files and in the extended record number of a user:
// an operation that would write a larger one refuses.
inline constexpr std::int64_t kMaxUserRecords = 32767;
// Progress numbers are shown after every this many records.
inline constexpr std::int64_t kProgressStep = 100;

struct MaintenanceFiles {
  std::string users;               // P: line 172
  std::string qxusers;             // Q: line 154
  std::string index_prefix;        // X: line 135, ends in "\"
  std::string sig_file_line;       // line 170, in the directory of the SIG files
  std::string sig_user_directory;  // where the SIG user files are
  int sig_count = 0;

  // The journal of the rewrites of several files, beside USERS.
  std::string Journal() const { return users + ".JNL"; }
  std::string AliasIndex() const { return users + ".IDX"; }
  // D: the directory part of Q.
  std::string QxDirectory() const { return DirectoryPart(qxusers); }
};

MaintenanceFiles FilesOf(const MaintenanceConfig& config);

// The work file beside `target` for a rewrite that the BBS's own tools give no work name: the
// last character of a three-character extension becomes "$" (USERS.IDX gives USERS.ID$), and
// a shorter extension gets a "$" added (QXPNDX.A gives QXPNDX.A$).
std::string WorkNameOf(std::string_view target);
// The rewrite of `target` through its work file (WorkNameOf), keeping no backup.
FileReplacement ReplacementOf(const std::string& target);
// A scratch file: written, read through its path and deleted.
FileReplacement ScratchFile(const std::string& dos_path);

// How an operation ended.
struct OperationEnd {
  enum Kind {
    kDone,
    kNothingToDo,   // the pack found no deleted user
    kTooManyUsers,  // a record number above 32,767 would be written
    kFailed,        // `error` on `failed_dos_path`; every file is as it was
    kUnusableSig,   // a SIG user file whose record length its SIG file cannot tell
    kPending,       // `error` on `failed_dos_path` half-way through the renames: the journal
                    // puts the rest in place at the next start
  } kind = kDone;
  DosError error = kOk;
  std::string failed_dos_path;
  std::string sig_dos_path;  // kUnusableSig: the SIG file

  bool ok() const { return kind == kDone || kind == kNothingToDo; }
};

OperationEnd FailedOn(DosError error, std::string dos_path);
// The first failure of a work file.
OperationEnd FailedOn(const WorkFile& file, DosError error);

// Begins the journal of a rewrite of several files with the work files it plans.
OperationEnd BeginRewrite(ReplacementJournal& journal, const std::vector<FileReplacement>& planned);
// Puts the finished work files in place together, in the order given (see
// ReplacementJournal::Commit): kDone, kFailed with every file as it was, or kPending.
OperationEnd CommitRewrite(ReplacementJournal& journal, const std::vector<WorkFile*>& files);

// A work file made in one go: created, `bytes` appended, finished.
[[nodiscard]] DosError WriteWorkFile(WorkFile& file, const FileReplacement& names,
                                     std::span<const std::uint8_t> bytes);
// Adds a pointer to each of `files` to `pointers` (what FinishWorkFiles and CommitRewrite take).
void AddWorkFiles(std::vector<WorkFile>& files, std::vector<WorkFile*>& pointers);
// Finishes every work file that is not finished yet, syncing them side by side
// (WorkFile::FinishAll); the first failure, or kDone.
OperationEnd FinishWorkFiles(const std::vector<WorkFile*>& files);

// Replaces one file with `bytes` through its work file (no backup kept).
OperationEnd RewriteFile(const FileReplacement& names, const std::vector<std::uint8_t>& bytes);

// Reads the whole file at `dos_path` into `bytes` (opened read-only, shared). A file that
// cannot be read whole, or that shrinks while it is read, is a failure; one that does not exist
// gives 53. A part record at the end is read too (a backup keeps it), and RecordCount leaves it
// out.
[[nodiscard]] DosError ReadWholeFileBytes(const std::string& dos_path,
                                          std::vector<std::uint8_t>& bytes);

// The passes over a file of records work on blocks of this many bytes (rounded down to whole
// records, at least one): large enough to be written in few steps, small enough to stay in the
// processor's cache between being gathered and being written.
inline constexpr std::size_t kPassBlockBytes = 1024 * 1024;
// The parts of records that a pass reads are told in blocks of this many bytes: they are looked
// at and dropped at once, so a smaller block, used again and again, does as well.
inline constexpr std::size_t kPartsBlockBytes = 128 * 1024;

// Where a pass over a file of records looks: `bytes` bytes from byte `offset` on of each record.
struct RecordPart {
  std::size_t offset = 0;
  std::size_t bytes = 0;
};

// Tells `each` of `part` of every whole record of `source` in order, a block at a time: the
// parts one after another, the index (from 0) of the record of the first, how many. The first
// failure, of a read or of `each`, ends the pass and is returned.
[[nodiscard]] DosError ReadRecordParts(
    const MappedFile& source, std::size_t record_len_bytes, RecordPart part,
    const std::function<DosError(const std::uint8_t* parts, std::size_t first, std::size_t count)>&
        each);
// The same for the `count` whole records from index `first` (from 0) on only.
// Pre: they lie within the file.
[[nodiscard]] DosError ReadRecordParts(
    const MappedFile& source, std::size_t record_len_bytes, RecordPart part, std::size_t first,
    std::size_t count,
    const std::function<DosError(const std::uint8_t* parts, std::size_t first, std::size_t count)>&
        each);
// Writes the records numbered `numbers` of `source` (as MappedFile::GatherRecords, a number
// outside the file giving an all-zero record) into the work file `file`, created as `names`.
// They are gathered here a block at a time, and `each` is told of every block before it is
// written (the records, the position in `numbers` of the first, how many) and may change them;
// `writer` appends the blocks, and then finishes the file, on a thread of its own. Returns once
// every block is handed over, or on the first failure of a gather; `writer.Wait()` tells how
// the writing ended. Pre: `writer` outlives nothing it writes (declared after `file`).
[[nodiscard]] DosError WriteRecordsInOrder(
    WorkFile& file, const FileReplacement& names, const MappedFile& source,
    std::size_t record_len_bytes, std::span<const std::int32_t> numbers,
    const std::function<void(std::uint8_t* records, std::size_t first, std::size_t count)>& each,
    BlockWriter& writer);
// The same without `each`, the records gathered on one more thread of `writer`'s: returns once
// the file is created, and `writer.Wait()` tells how the gathering and writing ended.
// Pre: `source` and `numbers` stay as they are until then.
[[nodiscard]] DosError StartRecordsInOrder(WorkFile& file, const FileReplacement& names,
                                           const MappedFile& source, std::size_t record_len_bytes,
                                           std::span<const std::int32_t> numbers,
                                           BlockWriter& writer);

// Whole records of `record_len_bytes` held in `bytes`.
inline std::int64_t RecordCount(const std::vector<std::uint8_t>& bytes,
                                std::size_t record_len_bytes) {
  return static_cast<std::int64_t>(bytes.size() / record_len_bytes);
}

}  // namespace brmk::brmksm
