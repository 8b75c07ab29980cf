/*
 * Builds a new file under a work name and puts it in place of its target only when it is complete,
 * so that a failure on the way leaves the old file alone. A WorkFile goes from unused to open to
 * finished, and from there to placed, released or abandoned. Small appends gather in collected_
 * and are written a block at a time. The first failure is kept in error_ and gives up the work
 * file; later steps return it, so a caller may test just the last one.
 */
#include "common/work_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/dos_path.h"
#include "common/files.h"
#include "common/transient_files.h"

namespace brmk {

namespace {

// The bytes of `count` from byte `offset` of descriptor `from` on that the kernel copied to the
// end of descriptor `to`: fewer when it stopped (at the source's end, on a failure, or between
// files it cannot copy between), then tried no further.
std::int64_t CopyInKernel(int from, std::int64_t offset, int to, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count && from >= 0 && to >= 0) {
    // With an offset of its own the call leaves the source's file position alone; the null one
    // makes it write at the position of `to` and move that on.
    loff_t at = offset + done;
    const ssize_t copied =
        copy_file_range(from, &at, to, nullptr, static_cast<std::size_t>(count - done), 0);
    if (copied < 0 && errno == EINTR) {
      continue;
    }
    if (copied <= 0) {
      break;
    }
    done += copied;
  }
  return done;
}

}  // namespace

WorkFile::WorkFile(WorkFile&& other) noexcept {
  *this = std::move(other);
}

WorkFile& WorkFile::operator=(WorkFile&& other) noexcept {
  if (this != &other) {
    // The file held so far is given up first, or its work file and its slot would be left without
    // an owner.
    Abandon();
    names_ = std::move(other.names_);
    // The source goes back to unused and loses its slot, so that its destructor does not delete
    // the work file that now belongs here.
    state_ = std::exchange(other.state_, State::kUnused);
    file_ = std::move(other.file_);
    collected_ = std::move(other.collected_);
    length_bytes_ = std::exchange(other.length_bytes_, 0);
    unwritten_out_bytes_ = std::exchange(other.unwritten_out_bytes_, 0);
    transient_slot_ = std::exchange(other.transient_slot_, -1);
    error_ = std::exchange(other.error_, kOk);
    failed_dos_path_ = std::move(other.failed_dos_path_);
  }
  return *this;
}

WorkFile::~WorkFile() {
  Abandon();
}

DosError WorkFile::Create(FileReplacement names) {
  if (state_ != State::kUnused) {
    return error_ != kOk ? error_ : kInvalidParameter;
  }
  names_ = std::move(names);
  HostPath work;
  if (DosError error = CheckNames(work); error != kOk) {
    return error;
  }
  if (DosError error = CreateFile(names_.work_dos_path, file_); error != kOk) {
    return Failed(error, names_.work_dos_path);
  }
  state_ = State::kOpen;
  // Registered only once the file has been made, so that a failed Create never leaves another
  // file's path in the table. A result of -1 does not stop the rewrite.
  transient_slot_ = RegisterTransientFile(work.path);
  collected_.reserve(kWorkFileBlockBytes);
  return kOk;
}

DosError WorkFile::CheckNames(HostPath& work) {
  work = ResolveForCreate(names_.work_dos_path);
  if (work.error != kOk) {
    return Failed(work.error, names_.work_dos_path);
  }
  // A work file must never be the file it replaces or the backup it keeps: creating it would
  // empty that file.
  for (const std::string* other : {&names_.target_dos_path, &names_.backup_dos_path}) {
    if (!other->empty() && ResolveForCreate(*other).path == work.path) {
      return Failed(kInvalidParameter, names_.work_dos_path);
    }
  }
  return kOk;
}

// Makes a work file that already holds the original's contents, by a link where that works and by
// copying otherwise. On success it is finished either way, so nothing can be appended to it.
DosError WorkFile::CreateCopyOf(FileReplacement names, std::string_view original_dos_path) {
  if (state_ != State::kUnused) {
    return error_ != kOk ? error_ : kInvalidParameter;
  }
  names_ = std::move(names);
  HostPath work;
  if (DosError error = CheckNames(work); error != kOk) {
    return error;
  }
  DeleteIgnoringError(names_.work_dos_path);  // a work file left by a run that was killed
  if (LinkFile(original_dos_path, names_.work_dos_path) == kOk) {
    // Finished without file_ ever being opened. This state also keeps Append from writing through
    // the link into the original.
    state_ = State::kFinished;
    transient_slot_ = RegisterTransientFile(work.path);
    return kOk;
  }
  // No second name here: a copy, read and written a block at a time.
  if (DosError error = CreateFile(names_.work_dos_path, file_); error != kOk) {
    return Failed(error, names_.work_dos_path);
  }
  state_ = State::kOpen;
  transient_slot_ = RegisterTransientFile(work.path);
  OwnedFile original;
  if (DosError error = OpenFile(original_dos_path, original, /*read_only=*/true); error != kOk) {
    return Failed(error, std::string(original_dos_path));
  }
  std::vector<std::byte> block(kWorkFileBlockBytes);
  for (std::int64_t offset = 0;; offset += static_cast<std::int64_t>(block.size())) {
    std::size_t got = 0;
    const DosError error = ReadBytesAt(original.handle(), offset, block.data(), block.size(), &got);
    if (error != kOk && error != kInputPastEnd) {
      return Failed(error, std::string(original_dos_path));
    }
    // Appended before the end is tested, since the read that reports kInputPastEnd may still have
    // brought the last bytes; when it brought none, Append does nothing.
    if (DosError appended = Append(block.data(), got); appended != kOk) {
      return appended;
    }
    if (error == kInputPastEnd) {
      break;
    }
  }
  return Finish();
}

DosError WorkFile::Append(const void* bytes, std::size_t count) {
  if (state_ != State::kOpen) {
    return error_ != kOk ? error_ : kBadFileHandle;
  }
  if (count == 0) {
    return kOk;
  }
  // A piece that does not fit is written after what is collected; one of a whole block or
  // more goes straight to the file.
  if (collected_.size() + count > kWorkFileBlockBytes) {
    if (DosError error = WriteCollected(); error != kOk) {
      return error;
    }
  }
  if (count >= kWorkFileBlockBytes) {
    if (DosError error = Write(bytes, count); error != kOk) {
      return error;
    }
  } else {
    const auto* first = static_cast<const std::byte*>(bytes);
    collected_.insert(collected_.end(), first, first + count);
  }
  // Counts the bytes accepted, including those still collected and not yet in the file.
  length_bytes_ += static_cast<std::int64_t>(count);
  return kOk;
}

DosError WorkFile::AppendCopy(std::string_view source_dos_path, FileHandle source,
                              std::int64_t offset, std::int64_t count) {
  if (state_ != State::kOpen) {
    return error_ != kOk ? error_ : kBadFileHandle;
  }
  // The copy goes past collected_, so bytes appended earlier must reach the file first or they
  // would land after it.
  if (DosError error = WriteCollected(); error != kOk) {
    return error;
  }
  std::vector<std::byte> block;  // made only when the kernel does not copy
  bool in_kernel = true;
  while (count > 0) {
    const std::int64_t piece = std::min(count, kWorkFileWriteBackBytes);
    std::int64_t copied = 0;
    if (in_kernel) {
      // The kernel copy does not go through the file routines, so faults injected for "read" and
      // "write" are taken here, once for each piece.
      if (DosError fault = TakeInjectedFault("read")) {
        return Failed(SetLastFileError(fault), std::string(source_dos_path));
      }
      if (DosError fault = TakeInjectedFault("write")) {
        return Failed(SetLastFileError(fault), names_.work_dos_path);
      }
      copied = CopyInKernel(HostDescriptor(source), offset, HostDescriptor(file_.handle()), piece);
      length_bytes_ += copied;
      if (DosError error = WroteOut(copied); error != kOk) {
        return error;
      }
      // One short copy ends the kernel route for good; later pieces go straight to memory copying.
      in_kernel = copied == piece;
    }
    // If the kernel copied 300 bytes of a piece of 1000, the other 700 are read from offset + 300.
    if (copied < piece) {
      // The file routines tell which file a failure concerns, and why.
      if (DosError error =
              CopyThroughMemory(source_dos_path, source, offset + copied, piece - copied, block);
          error != kOk) {
        return error;
      }
    }
    offset += piece;
    count -= piece;
  }
  return kOk;
}

DosError WorkFile::CopyThroughMemory(std::string_view source_dos_path, FileHandle source,
                                     std::int64_t offset, std::int64_t count,
                                     std::vector<std::byte>& block) {
  block.resize(kWorkFileBlockBytes);
  while (count > 0) {
    const auto bytes =
        static_cast<std::size_t>(std::min(count, static_cast<std::int64_t>(kWorkFileBlockBytes)));
    // The whole range must exist: a source that ends early fails with kInputPastEnd under the
    // source's name, whereas CreateCopyOf takes that error as the normal end.
    if (DosError error = ReadBytesAt(source, offset, block.data(), bytes); error != kOk) {
      return Failed(error, std::string(source_dos_path));
    }
    if (DosError error = Write(block.data(), bytes); error != kOk) {
      return error;
    }
    length_bytes_ += static_cast<std::int64_t>(bytes);
    offset += static_cast<std::int64_t>(bytes);
    count -= static_cast<std::int64_t>(bytes);
  }
  return kOk;
}

// Hands the collected bytes to the file and starts writing them out, but leaves it open: more may
// be appended, and Finish() is still needed before PutInPlace().
DosError WorkFile::Flush() {
  if (state_ != State::kOpen) {
    return error_ != kOk ? error_ : kBadFileHandle;
  }
  if (DosError error = WriteCollected(); error != kOk) {
    return error;
  }
  if (DosError error = StartWritingBack(file_.handle()); error != kOk) {
    return Failed(error, names_.work_dos_path);
  }
  return kOk;
}

DosError WorkFile::Finish() {
  const WorkFile* failed = nullptr;
  WorkFile* self = this;
  return FinishAll({&self, 1}, failed);
}

// Works in passes over all files: write what is collected, start writing out, sync, close. The
// first error ends it with `failed` set to the file concerned; the other files keep the state they
// had reached, and their owners still have to finish or abandon them.
DosError WorkFile::FinishAll(std::span<WorkFile* const> files, const WorkFile*& failed) {
  failed = nullptr;
  std::vector<WorkFile*> replacing;
  std::vector<FileHandle> handles;
  for (WorkFile* file : files) {
    if (file->finished()) {
      continue;
    }
    DosError error = file->state_ != State::kOpen
                         ? (file->error_ != kOk ? file->error_ : kBadFileHandle)
                         : file->WriteCollected();
    if (error != kOk) {
      failed = file;
      return error;
    }
    // A file without a target replaces nothing, so it skips the syncing and is only closed in the
    // last pass.
    if (!file->names_.target_dos_path.empty()) {
      replacing.push_back(file);
      handles.push_back(file->file_.handle());
    }
  }
  // Every file's writing out is started before the first is synced, so that the blocks of all
  // are written side by side and the syncs, side by side as well, find them written.
  for (WorkFile* file : replacing) {
    if (DosError error = StartWritingBack(file->file_.handle()); error != kOk) {
      failed = file;
      return file->Failed(error, file->names_.work_dos_path);
    }
  }
  std::vector<DosError> errors(handles.size(), kOk);
  if (SyncTogether(handles, {}, errors) != kOk) {
    // `errors`, `handles` and `replacing` run in parallel, so index i means the same file in each.
    // The first file with an error is the one reported.
    for (std::size_t i = 0; i < replacing.size(); ++i) {
      if (errors[i] != kOk) {
        failed = replacing[i];
        return replacing[i]->Failed(errors[i], replacing[i]->names_.work_dos_path);
      }
    }
  }
  for (WorkFile* file : files) {
    if (file->state_ != State::kOpen) {
      continue;
    }
    if (DosError error = file->CloseWritten(); error != kOk) {
      failed = file;
      return error;
    }
  }
  return kOk;
}

DosError WorkFile::CloseWritten() {
  if (DosError error = file_.Close(); error != kOk) {
    return Failed(error, names_.work_dos_path);
  }
  collected_ = {};
  state_ = State::kFinished;
  return kOk;
}

DosError WorkFile::PutInPlace() {
  if (state_ != State::kFinished || names_.target_dos_path.empty()) {
    return error_ != kOk ? error_ : kInvalidParameter;
  }
  bool backup_failed = false;
  DosError error = ReplaceFile(names_.work_dos_path, names_.target_dos_path, names_.backup_dos_path,
                               &backup_failed);
  if (error != kOk) {
    // The flag tells which name the failure belongs to, so that failed_dos_path() gives the backup
    // when keeping the old file failed and the target otherwise.
    return Failed(error, backup_failed ? names_.backup_dos_path : names_.target_dos_path);
  }
  // From here on the work name is no longer this object's: kPlaced keeps Abandon() from deleting
  // it, and freeing the slot keeps a signal from doing so.
  state_ = State::kPlaced;
  UnregisterTransientFile(std::exchange(transient_slot_, -1));
  return kOk;
}

DosError WorkFile::Commit() {
  if (DosError error = Finish(); error != kOk) {
    return error;
  }
  return PutInPlace();
}

// Leaves the finished file under its work name and gives up ownership: neither the destructor nor
// a signal removes it afterwards, so that falls to the caller.
DosError WorkFile::Release() {
  if (state_ != State::kFinished) {
    return error_ != kOk ? error_ : kInvalidParameter;
  }
  state_ = State::kReleased;
  UnregisterTransientFile(std::exchange(transient_slot_, -1));
  return kOk;
}

void WorkFile::Abandon() {
  // Only an open or finished work file is there to delete. In the other states nothing happens, so
  // the destructor may call this again after Failed() has.
  if (state_ != State::kOpen && state_ != State::kFinished) {
    return;
  }
  // Both steps only tidy up after a rewrite that will not happen; a work file that cannot be
  // deleted is harmless (the next rewrite of the same file replaces it).
  static_cast<void>(file_.Close());
  // Deleted before the slot is freed, so that a signal between the two steps still finds the path
  // registered.
  DeleteIgnoringError(names_.work_dos_path);
  UnregisterTransientFile(std::exchange(transient_slot_, -1));
  collected_ = {};
  state_ = State::kAbandoned;
}

DosError WorkFile::WriteCollected() {
  if (collected_.empty()) {
    return kOk;
  }
  DosError error = Write(collected_.data(), collected_.size());
  collected_.clear();
  return error;
}

DosError WorkFile::Write(const void* bytes, std::size_t count) {
  if (DosError error = WriteBytes(file_.handle(), bytes, count); error != kOk) {
    return Failed(error, names_.work_dos_path);
  }
  return WroteOut(static_cast<std::int64_t>(count));
}

// Adds up the bytes written since writing out was last started, and starts it again at the limit,
// so that less is left for the sync in FinishAll. Files without a target are never synced and skip
// this.
DosError WorkFile::WroteOut(std::int64_t count) {
  unwritten_out_bytes_ += count;
  if (!names_.target_dos_path.empty() && unwritten_out_bytes_ >= kWorkFileWriteBackBytes) {
    unwritten_out_bytes_ = 0;
    if (DosError error = StartWritingBack(file_.handle()); error != kOk) {
      return Failed(error, names_.work_dos_path);
    }
  }
  return kOk;
}

// Only the first failure is recorded, so that a later one cannot hide the cause. When Create
// refuses a name the state is still unused, so Abandon() deletes nothing and a file already under
// that name stays.
DosError WorkFile::Failed(DosError error, const std::string& dos_path) {
  if (error_ == kOk) {
    error_ = error;
    failed_dos_path_ = dos_path;
  }
  Abandon();
  return error;
}

}  // namespace brmk
