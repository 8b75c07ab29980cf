#include "common/work_file.h"

#include <cstring>
#include <utility>

#include "common/dos_path.h"
#include "common/files.h"
#include "common/transient_files.h"

namespace brmk {

WorkFile::WorkFile(WorkFile&& other) noexcept {
  *this = std::move(other);
}

WorkFile& WorkFile::operator=(WorkFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    names_ = std::move(other.names_);
    state_ = std::exchange(other.state_, State::kUnused);
    file_ = std::move(other.file_);
    collected_ = std::move(other.collected_);
    length_bytes_ = std::exchange(other.length_bytes_, 0);
    written_bytes_ = std::exchange(other.written_bytes_, 0);
    written_out_bytes_ = std::exchange(other.written_out_bytes_, 0);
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
  HostPath work = ResolveForCreate(names_.work_dos_path);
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
  if (DosError error = CreateFile(names_.work_dos_path, file_); error != kOk) {
    return Failed(error, names_.work_dos_path);
  }
  state_ = State::kOpen;
  transient_slot_ = RegisterTransientFile(work.path);
  collected_.reserve(kWorkFileBlockBytes);
  return kOk;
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
  length_bytes_ += static_cast<std::int64_t>(count);
  return kOk;
}

DosError WorkFile::Finish() {
  if (state_ != State::kOpen) {
    return error_ != kOk ? error_ : kBadFileHandle;
  }
  if (DosError error = WriteCollected(); error != kOk) {
    return error;
  }
  if (!is_scratch()) {
    if (DosError error = SyncFile(file_.handle()); error != kOk) {
      return Failed(error, names_.work_dos_path);
    }
  }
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
    return Failed(error, backup_failed ? names_.backup_dos_path : names_.target_dos_path);
  }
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

void WorkFile::Abandon() {
  if (state_ != State::kOpen && state_ != State::kFinished) {
    return;
  }
  // Both steps only tidy up after a rewrite that will not happen; a work file that cannot be
  // deleted is harmless (the next rewrite of the same file replaces it).
  static_cast<void>(file_.Close());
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
  written_bytes_ += static_cast<std::int64_t>(count);
  if (!is_scratch() && written_bytes_ - written_out_bytes_ >= kWorkFileWriteBackBytes) {
    StartWriteBack(file_.handle(), written_out_bytes_, written_bytes_ - written_out_bytes_);
    written_out_bytes_ = written_bytes_;
  }
  return kOk;
}

DosError WorkFile::Failed(DosError error, const std::string& dos_path) {
  if (error_ == kOk) {
    error_ = error;
    failed_dos_path_ = dos_path;
  }
  Abandon();
  return error;
}

}  // namespace brmk
