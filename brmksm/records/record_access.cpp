#include "brmksm/records/record_access.h"

#include <cstring>
#include <functional>

#include "common/errors.h"
#include "common/locks.h"
#include "console/console.h"

namespace brmk {

namespace {

// Records count from 1: record 3 starts at byte 800.
std::int64_t RecordOffset(std::int64_t record) {
  return (record - 1) * kUserRecordBytes;
}

[[nodiscard]] DosError CloseIfOpen(FileHandle& handle) {
  if (handle == kNoHandle) {
    return kOk;
  }
  const DosError error = CloseFile(handle);
  handle = kNoHandle;
  return error;
}

// Tries `attempt` once and then up to `retries` more times, 4 ticks apart, until it gives 0.
// Returns the error of the last try.
int Retrying(int retries, const std::function<int()>& attempt) {
  int error = kOk;
  for (int tries = 0; tries <= retries; ++tries) {
    if (tries > 0) {
      WaitTicks(kRetryWaitTicks);
    }
    error = attempt();
    if (error == kOk) {
      return kOk;
    }
  }
  return error;
}

// Reads `count` bytes at `offset`. A short read is done only when the file's length shows
// that the file ends where the bytes stopped (the bytes beyond its end then read as zero);
// otherwise (the file grew meanwhile, or the read failed) it is an error.
int ReadAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t count,
           ReadExtent& extent) {
  std::size_t bytes_read = 0;
  int error = ReadBytesAt(handle, offset, buffer, count, &bytes_read);
  extent = ReadExtent::kWhole;
  if (error != kInputPastEnd) {
    return error;
  }
  std::int64_t length_bytes = 0;
  error = FileLength(handle, length_bytes);
  if (error != kOk) {
    return error;
  }
  const bool beyond = bytes_read == 0 && length_bytes <= offset;
  if (!beyond && length_bytes != offset + static_cast<std::int64_t>(bytes_read)) {
    return kInputPastEnd;
  }
  extent = beyond ? ReadExtent::kBeyondEnd : ReadExtent::kCutShort;
  std::memset(static_cast<char*>(buffer) + bytes_read, 0, count - bytes_read);
  return kOk;
}

// Writes `count` bytes at `offset`. A failed write that has extended the file cuts it back to
// its old length (unless the file has grown past these bytes since, which is not this write's).
int WriteAt(FileHandle handle, std::int64_t offset, const void* buffer, std::size_t count) {
  std::int64_t old_length = 0;
  int error = FileLength(handle, old_length);
  if (error != kOk) {
    return error;  // without the old length there is nothing to cut back to
  }
  error = SeekFile(handle, offset);
  if (error == kOk) {
    error = WriteBytes(handle, buffer, count);
  }
  const std::int64_t end = offset + static_cast<std::int64_t>(count);
  std::int64_t length_bytes = 0;
  if (error != kOk && end > old_length && FileLength(handle, length_bytes) == kOk &&
      length_bytes > old_length && length_bytes <= end) {
    // The write's failure is what is reported; a cut that fails as well has nothing to add.
    static_cast<void>(SetFileLength(handle, old_length));
  }
  return error;
}

int TransferRecord(FileHandle handle, std::int64_t record, void* buffer, Transfer direction,
                   ReadExtent& extent) {
  if (direction == Transfer::kRead) {
    return ReadAt(handle, RecordOffset(record), buffer, kUserRecordBytes, extent);
  }
  extent = ReadExtent::kWhole;
  return WriteAt(handle, RecordOffset(record), buffer, kUserRecordBytes);
}

// One try on a record: lock it (when locking), `transfer`, unlock it.
int LockedTry(FileHandle handle, bool locking, std::int64_t record,
              const std::function<int()>& transfer) {
  if (locking) {
    if (const int error = LockRange(handle, RecordOffset(record), kUserRecordBytes); error != kOk) {
      return error;
    }
  }
  const int error = transfer();
  if (locking) {
    // Only a handle that is not open refuses an unlock; the transfer's result is what counts.
    static_cast<void>(UnlockRange(handle, RecordOffset(record), kUserRecordBytes));
  }
  return error;
}

int GiveUp(UserFileSet& files, UserFileFailure failure, int error) {
  // The program ends for the failure told below; the closes have nothing to add.
  static_cast<void>(CloseIfOpen(files.users));
  static_cast<void>(CloseIfOpen(files.qxusers));
  static_cast<void>(CloseIfOpen(files.sig_users));
  if (files.end_program) {
    files.end_program(failure);
  }
  return error;
}

}  // namespace

int TransferUsersRecord(UserFileSet& files, std::int64_t record, UsersRecord& buffer,
                        Transfer direction, ReadExtent* extent) {
  ReadExtent found = ReadExtent::kWhole;
  const int error = Retrying(kRecordRetries, [&]() -> int {
    return LockedTry(files.users, files.multitasking > 0, record, [&] {
      return TransferRecord(files.users, record, &buffer, direction, found);
    });
  });
  if (extent != nullptr) {
    *extent = error == kOk ? found : ReadExtent::kFailed;
  }
  if (error != kOk) {
    return GiveUp(files,
                  direction == Transfer::kRead ? UserFileFailure::kReadingUsers
                                               : UserFileFailure::kWritingUsers,
                  error);
  }
  return kOk;
}

int TransferQxUsersRecord(UserFileSet& files, std::int64_t record, QxUsersRecord& buffer,
                          Transfer direction, ReadExtent* extent) {
  ReadExtent found = ReadExtent::kWhole;
  const int error = Retrying(kRecordRetries, [&]() -> int {
    // Opened as a random-access file is: a missing file is created (empty).
    int attempt_error = OpenOrCreateFile(files.qxusers_path, files.qxusers);
    if (attempt_error != kOk) {
      files.qxusers = kNoHandle;
      return attempt_error;
    }
    FileIdentity identity;
    attempt_error = IdentifyFile(files.qxusers, identity);
    if (attempt_error == kOk) {
      attempt_error = LockedTry(files.qxusers, files.multitasking > 0, record, [&]() -> int {
        const int transfer_error = TransferRecord(files.qxusers, record, &buffer, direction, found);
        if (direction == Transfer::kRead && transfer_error != kOk) {
          found = ReadExtent::kFailed;  // not retried: the user is not read whole
          return kOk;
        }
        return transfer_error;
      });
    }
    if (attempt_error == kOk) {
      files.qxusers_identity = identity;
    }
    // The close of a record just written is the last step of the write.
    const DosError closed = CloseIfOpen(files.qxusers);
    if (direction == Transfer::kWrite && attempt_error == kOk) {
      attempt_error = closed;
    }
    return attempt_error;
  });
  if (extent != nullptr) {
    *extent = error == kOk ? found : ReadExtent::kFailed;
  }
  if (error != kOk) {
    return GiveUp(files, UserFileFailure::kQxUsers, error);
  }
  return kOk;
}

int TransferSigUserBytes(UserFileSet& files, std::int64_t offset, std::uint8_t* bytes,
                         std::size_t count, Transfer direction, ReadExtent* extent) {
  ReadExtent found = ReadExtent::kWhole;
  const int error = Retrying(kSigUserRetries, [&]() -> int {
    return direction == Transfer::kRead ? ReadAt(files.sig_users, offset, bytes, count, found)
                                        : WriteAt(files.sig_users, offset, bytes, count);
  });
  if (extent != nullptr) {
    *extent = error == kOk ? found : ReadExtent::kFailed;
  }
  return error;
}

int ClaimNewUsersRecord(UserFileSet& files, std::int64_t& record) {
  const bool locking = files.multitasking > 0;
  const int error = Retrying(kRecordRetries, [&]() -> int {
    std::int64_t length_bytes = 0;
    int attempt_error = FileLength(files.users, length_bytes);
    if (attempt_error != kOk) {
      return attempt_error;
    }
    record = length_bytes / kUserRecordBytes + 1;
    if (!locking) {
      return kOk;
    }
    attempt_error = LockRange(files.users, RecordOffset(record), kUserRecordBytes);
    if (attempt_error != kOk) {
      return attempt_error;
    }
    attempt_error = FileLength(files.users, length_bytes);
    if (attempt_error == kOk && length_bytes / kUserRecordBytes + 1 != record) {
      attempt_error = kLockConflict;  // a node appended a user meanwhile: claim the next record
    }
    if (attempt_error != kOk) {
      // As after a transfer: only a handle that is not open refuses an unlock.
      static_cast<void>(UnlockRange(files.users, RecordOffset(record), kUserRecordBytes));
    }
    return attempt_error;
  });
  if (error != kOk) {
    return GiveUp(files, UserFileFailure::kWritingUsers, error);
  }
  return kOk;
}

void ReleaseUsersRecord(UserFileSet& files, std::int64_t record) {
  if (files.multitasking > 0 && files.users != kNoHandle) {
    // The new record's own write unlocked it already, unless it failed; either way the record
    // is left unlocked.
    static_cast<void>(UnlockRange(files.users, RecordOffset(record), kUserRecordBytes));
  }
}

}  // namespace brmk
