/*
 * Supplies the shared steps of the maintenance rewrites: naming work files, turning file errors
 * into an OperationEnd, and moving records in blocks. A rewrite of several files begins the
 * journal with its planned files, fills and finishes the work files, then commits them together;
 * RewriteFile does the same for one file without a journal. Record passes read from a mapped file,
 * and the ordered copies hand their blocks to a BlockWriter, whose Wait gives the final result.
 */
#include "brmksm/maintenance/maintenance_files.h"

#include <algorithm>

#include "common/files.h"
#include "common/owned_file.h"

namespace brmk::brmksm {

MaintenanceFiles FilesOf(const MaintenanceConfig& config) {
  return {.users = config.user_file,
          .qxusers = config.extended_user_file,
          .index_prefix = config.index_prefix,
          .sig_file_line = config.sig_file_line,
          .sig_user_directory = config.sig_user_directory,
          .sig_count = config.sig_count};
}

std::string WorkNameOf(std::string_view target) {
  const std::size_t dot = target.rfind('.');
  const std::size_t separator = target.find_last_of("\\/:");
  std::string work(target);
  // A dot before the last separator belongs to a directory, not to an extension: "C:\BBS.V1\USERS"
  // has its last dot at 6 and its last separator at 9, so it becomes "C:\BBS.V1\USERS.$".
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
    return work + ".$";
  }
  // Counts the characters after the dot. A name that ends in its dot has none and just gets the
  // "$" added, while an extension longer than three also has its last character replaced, so the
  // name does not grow.
  if (target.size() - dot - 1 >= 3) {
    work.back() = '$';
    return work;
  }
  return work + "$";
}

FileReplacement ReplacementOf(const std::string& target) {
  return {.target_dos_path = target, .work_dos_path = WorkNameOf(target)};
}

FileReplacement ScratchFile(const std::string& dos_path) {
  return {.work_dos_path = dos_path};
}

OperationEnd FailedOn(DosError error, std::string dos_path) {
  return {.kind = OperationEnd::kFailed, .error = error, .failed_dos_path = std::move(dos_path)};
}

OperationEnd FailedOn(const WorkFile& file, DosError error) {
  // When the work file has recorded no failing path, the error is reported against its work name,
  // so the end still names a file.
  return FailedOn(error, file.failed_dos_path().empty() ? file.replacement().work_dos_path
                                                        : file.failed_dos_path());
}

OperationEnd BeginRewrite(ReplacementJournal& journal,
                          const std::vector<FileReplacement>& planned) {
  if (DosError error = journal.Begin(planned); error != kOk) {
    return FailedOn(error, journal.failed_dos_path());
  }
  return {};
}

OperationEnd CommitRewrite(ReplacementJournal& journal, const std::vector<WorkFile*>& files) {
  if (DosError error = journal.Commit(files); error != kOk) {
    OperationEnd end = FailedOn(error, journal.failed_dos_path());
    // A failed commit stays kFailed unless the journal is still pending. The difference matters to
    // callers: kFailed means the old files are whole, kPending that some renames are still to be
    // done.
    if (journal.pending()) {
      end.kind = OperationEnd::kPending;
    }
    return end;
  }
  return {};
}

// Each step runs only if the one before succeeded, so the first error is the one returned and a
// partly written file is never finished.
DosError WriteWorkFile(WorkFile& file, const FileReplacement& names,
                       std::span<const std::uint8_t> bytes) {
  DosError error = file.Create(names);
  if (error == kOk) {
    error = file.Append(bytes.data(), bytes.size());
  }
  if (error == kOk) {
    error = file.Finish();
  }
  return error;
}

OperationEnd RewriteFile(const FileReplacement& names, const std::vector<std::uint8_t>& bytes) {
  WorkFile file;
  DosError error = WriteWorkFile(file, names, bytes);
  if (error == kOk) {
    error = file.PutInPlace();
  }
  return error == kOk ? OperationEnd{} : FailedOn(file, error);
}

// The pointers lead into the elements of `files`, so that vector must not grow, shrink or be
// destroyed while they are in use.
void AddWorkFiles(std::vector<WorkFile>& files, std::vector<WorkFile*>& pointers) {
  pointers.reserve(pointers.size() + files.size());
  for (WorkFile& file : files) {
    pointers.push_back(&file);
  }
}

OperationEnd FinishWorkFiles(const std::vector<WorkFile*>& files) {
  const WorkFile* failed = nullptr;
  if (DosError error = WorkFile::FinishAll(files, failed); error != kOk) {
    // `failed` is set by FinishAll only for a failure, so it may be dereferenced only on this
    // branch.
    return FailedOn(*failed, error);
  }
  return {};
}

DosError ReadWholeFileBytes(const std::string& dos_path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  OwnedFile file;
  if (DosError error = OpenFile(dos_path, file, /*read_only=*/true); error != kOk) {
    return error;
  }
  std::int64_t length_bytes = 0;
  if (DosError error = FileLength(file.handle(), length_bytes); error != kOk) {
    return error;
  }
  bytes.resize(static_cast<std::size_t>(length_bytes));
  // An empty file is a success with `bytes` empty, and no read is tried.
  if (length_bytes == 0) {
    return kOk;
  }
  if (DosError error = ReadBytesAt(file.handle(), 0, bytes.data(), bytes.size()); error != kOk) {
    // Drops the buffer, which may be partly filled, so that a failed read leaves no bytes to be
    // taken for file contents.
    bytes.clear();
    return error;
  }
  return kOk;
}

namespace {

std::size_t RecordsPerBlock(std::size_t record_len_bytes,
                            std::size_t block_bytes = kPassBlockBytes) {
  // The division rounds down: parts of 148 bytes in a block of 131,072 give 885. A record larger
  // than the block gives 0, which is raised to 1 so that the loops stepping by this number still
  // advance. The record length must not be zero.
  return std::max<std::size_t>(1, block_bytes / record_len_bytes);
}

}  // namespace

DosError ReadRecordParts(const MappedFile& source, std::size_t record_len_bytes, RecordPart part,
                         const std::function<DosError(const std::uint8_t* parts, std::size_t first,
                                                      std::size_t count)>& each) {
  return ReadRecordParts(source, record_len_bytes, part, 0,
                         static_cast<std::size_t>(source.RecordCount(record_len_bytes)), each);
}

DosError ReadRecordParts(const MappedFile& source, std::size_t record_len_bytes, RecordPart part,
                         std::size_t first, std::size_t count,
                         const std::function<DosError(const std::uint8_t* parts, std::size_t first,
                                                      std::size_t count)>& each) {
  const std::size_t per_block = RecordsPerBlock(part.bytes, kPartsBlockBytes);
  // One buffer serves the whole pass, so `each` must copy whatever it wants to keep. With 1,000
  // parts of 148 bytes it is called for 885 records, then for the remaining 115.
  std::vector<std::uint8_t> block(std::min(count, per_block) * part.bytes);
  for (std::size_t done = 0; done < count; done += per_block) {
    const std::size_t records = std::min(per_block, count - done);
    if (DosError error = source.CopyFields(record_len_bytes, first + done, records, part.offset,
                                           part.bytes, block.data());
        error != kOk) {
      return error;
    }
    if (DosError error = each(block.data(), first + done, records); error != kOk) {
      return error;
    }
  }
  return kOk;
}

namespace {

// Gathers the records numbered `numbers` of `source` into the blocks of `writer`, tells `each`
// of every block and hands it over, then hands over the end.
DosError GatherInOrder(
    const MappedFile& source, std::size_t record_len_bytes, std::span<const std::int32_t> numbers,
    const std::function<void(std::uint8_t* records, std::size_t first, std::size_t count)>& each,
    BlockWriter& writer) {
  const std::size_t per_block = RecordsPerBlock(record_len_bytes);
  for (std::size_t first = 0; first < numbers.size(); first += per_block) {
    const std::size_t records = std::min(per_block, numbers.size() - first);
    std::uint8_t* block = writer.NextBlock();
    if (block == nullptr) {
      return kOk;  // the writing stopped: Wait tells why
    }
    if (DosError error =
            source.GatherRecords(record_len_bytes, numbers.subspan(first, records), block);
        error != kOk) {
      return error;
    }
    // `each` must run before Write, because from then on the block belongs to the writing thread.
    if (each) {
      each(block, first, records);
    }
    writer.Write(records * record_len_bytes);
  }
  // Reached only when every block was handed over, so an early return does not mark a shortened
  // file as complete. With no numbers the loop is skipped and the file ends empty.
  writer.Finish();
  return kOk;
}

std::size_t BlockBytesFor(std::size_t record_len_bytes, std::size_t records) {
  // A short list needs no full block: 10 records of 148 bytes ask for 1,480 bytes.
  return std::min(records, RecordsPerBlock(record_len_bytes)) * record_len_bytes;
}

}  // namespace

DosError WriteRecordsInOrder(
    WorkFile& file, const FileReplacement& names, const MappedFile& source,
    std::size_t record_len_bytes, std::span<const std::int32_t> numbers,
    const std::function<void(std::uint8_t* records, std::size_t first, std::size_t count)>& each,
    BlockWriter& writer) {
  if (DosError error = file.Create(names); error != kOk) {
    return error;
  }
  writer.Start(file, BlockBytesFor(record_len_bytes, numbers.size()));
  if (DosError error = GatherInOrder(source, record_len_bytes, numbers, each, writer);
      error != kOk) {
    // The writer is already running here and would otherwise wait for more blocks, so it is told
    // to stop before the gather error is returned.
    writer.GiveUp();
    return error;
  }
  return kOk;
}

DosError StartRecordsInOrder(WorkFile& file, const FileReplacement& names, const MappedFile& source,
                             std::size_t record_len_bytes, std::span<const std::int32_t> numbers,
                             BlockWriter& writer) {
  if (DosError error = file.Create(names); error != kOk) {
    return error;
  }
  writer.Start(file, BlockBytesFor(record_len_bytes, numbers.size()));
  // The lambda holds references to `source` and `writer` and only a view of the numbers, and it
  // runs after this function has returned. A gather error therefore goes to the writer as the
  // lambda's result, not to this caller. The empty function passed for `each` makes GatherInOrder
  // skip that call.
  writer.MakeApart([&source, record_len_bytes, numbers, &writer] {
    return GatherInOrder(source, record_len_bytes, numbers, {}, writer);
  });
  return kOk;
}

}  // namespace brmk::brmksm
