#include "brmksm/records/record_access.h"

#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "common/locks.h"
#include "console/console.h"

namespace brmk {

namespace {

std::int64_t RecordOffset(std::int64_t record) {
  return (record - 1) * kUserRecordBytes;
}

int TransferRecord(FileHandle handle, std::int64_t record, void* buffer, Transfer direction) {
  return direction == Transfer::kRead ? ReadRecord(handle, record, kUserRecordBytes, buffer)
                                      : WriteRecord(handle, record, kUserRecordBytes, buffer);
}

[[nodiscard]] DosError CloseIfOpen(FileHandle& handle) {
  if (handle == kNoHandle) {
    return kOk;
  }
  const DosError error = CloseFile(handle);
  handle = kNoHandle;
  return error;
}

}  // namespace

int TransferUsersRecord(UserFileSet& files, std::int64_t record, UsersRecord& buffer,
                        Transfer direction) {
  const bool locking = files.multitasking > 0;
  int error = 0;
  for (int attempt = 0; attempt <= kRecordRetries; ++attempt) {
    if (attempt > 0) {
      WaitTicks(kRetryWaitTicks);
    }
    error = locking ? LockRange(files.users, RecordOffset(record), kUserRecordBytes) : 0;
    if (error != 0) {
      continue;
    }
    error = TransferRecord(files.users, record, &buffer, direction);
    // A record past the end (the one record of an empty file) reads as what arrived.
    if (direction == Transfer::kRead && error == kInputPastEnd) {
      error = 0;
    }
    if (locking) {
      // Only a handle that is not open refuses an unlock; the transfer's result is what counts.
      static_cast<void>(UnlockRange(files.users, RecordOffset(record), kUserRecordBytes));
    }
    if (error == 0) {
      return 0;
    }
  }
  EndForUserFileFailure(files,
                        direction == Transfer::kRead ? kUsersReadFailure : kUsersWriteFailure);
  return error;
}

int TransferQxUsersRecord(UserFileSet& files, std::int64_t record, QxUsersRecord& buffer,
                          Transfer direction, bool& complete) {
  const bool locking = files.multitasking > 0;
  complete = false;
  int error = 0;
  for (int attempt = 0; attempt <= kRecordRetries; ++attempt) {
    if (attempt > 0) {
      WaitTicks(kRetryWaitTicks);
    }
    // Opened as a random-access file is: a missing file is created (empty).
    error = OpenOrCreateFile(files.qxusers_path, files.qxusers);
    if (error != 0) {
      files.qxusers = kNoHandle;
      continue;
    }
    error = locking ? LockRange(files.qxusers, RecordOffset(record), kUserRecordBytes) : 0;
    if (error == 0) {
      const int transfer_error = TransferRecord(files.qxusers, record, &buffer, direction);
      if (locking) {
        // As for USERS: the transfer's result is what counts.
        static_cast<void>(UnlockRange(files.qxusers, RecordOffset(record), kUserRecordBytes));
      }
      complete = transfer_error == 0;
      if (direction == Transfer::kWrite) {
        error = transfer_error;
      }
    }
    // The close of a record just written is the last step of the write.
    const DosError closed = CloseIfOpen(files.qxusers);
    if (direction == Transfer::kWrite && error == 0) {
      error = closed;
    }
    if (error == 0) {
      return 0;
    }
  }
  EndForUserFileFailure(files, kQxUsersFailure);
  return error;
}

int TransferSigUserBytes(UserFileSet& files, std::int64_t offset, std::uint8_t* bytes,
                         std::size_t count, Transfer direction) {
  int error = 0;
  for (int attempt = 0; attempt <= kSigUserRetries; ++attempt) {
    if (attempt > 0) {
      WaitTicks(kRetryWaitTicks);
    }
    error = SeekFile(files.sig_users, offset);
    if (error == 0) {
      error = direction == Transfer::kRead ? ReadBytes(files.sig_users, bytes, count)
                                           : WriteBytes(files.sig_users, bytes, count);
    }
    if (error == 0 || error == kInputPastEnd) {
      return error;
    }
  }
  return error;
}

void EndForUserFileFailure(UserFileSet& files, std::string_view message) {
  ErrorTone();
  SetColor(7, 0);
  Cls();
  Locate(12, 1);
  WriteTeletype(std::string(message) + "\r\n\r\n");
  WaitTicks(kAbortWaitTicks);
  // The program ends for the failure shown above; the closes have nothing to add.
  static_cast<void>(CloseIfOpen(files.users));
  static_cast<void>(CloseIfOpen(files.qxusers));
  static_cast<void>(CloseIfOpen(files.sig_users));
  if (files.end_program) {
    files.end_program(message);
    return;
  }
  std::exit(FinishConsole(1));
}

}  // namespace brmk
