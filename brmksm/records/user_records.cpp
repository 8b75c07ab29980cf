#include "brmksm/records/user_records.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/ending_signals.h"
#include "common/errors.h"
#include "common/srconfig.h"
#include "common/text.h"

namespace brmk {

namespace {

constexpr std::int64_t kZeroPieceBytes = 4096;

// The registration map and then the co-SysOp map, B bytes each.
std::vector<std::uint8_t> JoinedMaps(const CurrentUser& user, int map_bytes) {
  // Starting from zeros pads a short map with clear bits, and the copies below cut a long one.
  // With B = 2, a one-byte registration map 05 and an empty co-SysOp map give 05 00 00 00.
  std::vector<std::uint8_t> maps(2 * static_cast<std::size_t>(map_bytes), 0);
  std::copy_n(user.registration.begin(),
              std::min(user.registration.size(), static_cast<std::size_t>(map_bytes)),
              maps.begin());
  std::copy_n(user.co_sysop.begin(),
              std::min(user.co_sysop.size(), static_cast<std::size_t>(map_bytes)),
              maps.begin() + map_bytes);
  return maps;
}

// Reads the user's two maps; the bytes beyond the end of the file are clear bits, as in a file
// extended with zero bytes. False when they could not be read.
bool ReadConferenceMaps(UserFileSet& files, CurrentUser& user) {
  const int map_bytes = ConferenceMapBytes(files.conferences);
  std::vector<std::uint8_t> maps(2 * static_cast<std::size_t>(map_bytes), 0);
  ReadExtent extent = ReadExtent::kWhole;
  if (map_bytes > 0 && files.sig_users != kNoHandle) {
    // How the read went is in `extent`.
    static_cast<void>(TransferSigUserBytes(files,
                                           SigUserRecordOffset(files.conferences, user.ext_record) +
                                               RegistrationMapOffset(files.conferences),
                                           maps.data(), maps.size(), Transfer::kRead, &extent));
    if (extent == ReadExtent::kFailed) {
      std::fill(maps.begin(), maps.end(), 0);
    }
  }
  user.registration.assign(maps.begin(), maps.begin() + map_bytes);
  user.co_sysop.assign(maps.begin() + map_bytes, maps.end());
  return extent != ReadExtent::kFailed;
}

// The two maps, or for a new user its whole SIG user record with them.
void WriteConferenceMaps(UserFileSet& files, const CurrentUser& user) {
  const int map_bytes = ConferenceMapBytes(files.conferences);
  if (map_bytes == 0 || files.sig_users == kNoHandle) {
    return;
  }
  const std::int64_t record_offset = SigUserRecordOffset(files.conferences, user.ext_record);
  std::vector<std::uint8_t> maps = JoinedMaps(user, map_bytes);
  if (user.new_user) {
    std::vector<std::uint8_t> record(SigUserRecordBytes(files.conferences), 0);
    std::copy(maps.begin(), maps.end(), record.begin() + RegistrationMapOffset(files.conferences));
    // A SIG user write is retried and then given up without a word, as the BBS itself does.
    static_cast<void>(
        TransferSigUserBytes(files, record_offset, record.data(), record.size(), Transfer::kWrite));
    return;
  }
  static_cast<void>(TransferSigUserBytes(files,
                                         record_offset + RegistrationMapOffset(files.conferences),
                                         maps.data(), maps.size(), Transfer::kWrite));
}

// Before a write: which user file, if any, is no longer the one the user came from. USERS also
// counts as changed when it no longer holds record `record` (0: not asked).
UserWrite ChangedFile(UserFileSet& files, std::int32_t record) {
  std::int64_t length_bytes = 0;
  if (!HandleStillNamesFile(files.users, files.users_path) ||
      (record > 0 && (FileLength(files.users, length_bytes) != kOk ||
                      length_bytes < static_cast<std::int64_t>(record) * kUserRecordBytes))) {
    return UserWrite::kUsersChanged;
  }
  if (files.sig_users != kNoHandle && !HandleStillNamesFile(files.sig_users, files.sig_user_path)) {
    return UserWrite::kSigUsersChanged;
  }
  FileIdentity named;
  if (files.qxusers_identity &&
      (IdentifyPath(files.qxusers_path, named) != kOk || named != *files.qxusers_identity)) {
    return UserWrite::kQxUsersChanged;
  }
  return UserWrite::kWritten;
}

// The transfers of a write: QXUSERS.INF, the maps, then USERS.
UserWrite WriteRecords(UserFileSet& files, CurrentUser& user, std::int64_t record) {
  EncodeQxUsersRecord(user.qx, user.qx_raw);
  if (TransferQxUsersRecord(files, user.ext_record, user.qx_raw, Transfer::kWrite) != kOk) {
    return UserWrite::kFailed;
  }
  EncodeUsersRecord(user.fields, user.ext_record, user.users_raw);
  WriteConferenceMaps(files, user);
  if (TransferUsersRecord(files, record, user.users_raw, Transfer::kWrite) != kOk) {
    return UserWrite::kFailed;
  }
  return UserWrite::kWritten;
}

UserWrite AppendNewUser(UserFileSet& files, CurrentUser& user, std::int32_t& record) {
  if (const UserWrite changed = ChangedFile(files, 0); changed != UserWrite::kWritten) {
    return changed;
  }
  std::int64_t claimed = 0;
  if (ClaimNewUsersRecord(files, claimed) != kOk) {
    return UserWrite::kFailed;
  }
  user.ext_record = static_cast<std::int32_t>(claimed);
  const UserWrite written = WriteRecords(files, user, claimed);
  ReleaseUsersRecord(files, claimed);
  if (written != UserWrite::kWritten) {
    return written;
  }
  user.new_user = false;
  record = static_cast<std::int32_t>(claimed);
  user.read_record = record;
  files.record_count = std::max(files.record_count, record);
  return UserWrite::kWritten;
}

bool WrittenBackTo(const CurrentUser& user, std::int32_t record) {
  return !user.new_user && user.read_record > 0 && user.read_record == record;
}

}  // namespace

int ExtendWithZeroBytes(FileHandle handle, std::int64_t length_bytes) {
  std::int64_t old_length = 0;
  int error = FileLength(handle, old_length);
  if (error != kOk || old_length >= length_bytes) {
    return error;
  }
  error = SeekFile(handle, old_length);
  static constexpr std::array<std::uint8_t, kZeroPieceBytes> kZeros{};
  for (std::int64_t length = old_length; error == kOk && length < length_bytes;) {
    const std::int64_t piece = std::min(kZeroPieceBytes, length_bytes - length);
    error = WriteBytes(handle, kZeros.data(), static_cast<std::size_t>(piece));
    length += piece;
  }
  if (error != kOk) {
    // No part of the extension stays; the write's failure is what is reported.
    static_cast<void>(SetFileLength(handle, old_length));
  }
  return error;
}

void CloseSigUserFile(UserFileSet& files) {
  if (files.sig_users != kNoHandle) {
    // Each write to the file was tested when it was made, and the file routines hold no data
    // back: the close has nothing left to report.
    static_cast<void>(CloseFile(files.sig_users));
    files.sig_users = kNoHandle;
  }
}

SigUserFileState OpenSigUserFile(UserFileSet& files, CurrentUser& user, int& error) {
  CloseSigUserFile(files);
  const int map_bytes = ConferenceMapBytes(files.conferences);
  user.registration.assign(map_bytes, 0);
  user.co_sysop.assign(map_bytes, 0);
  files.sig_user_path = SigUserFilePath(files.sig_user_directory, files.sig_number);
  FileHandle handle = kNoHandle;
  // Created when missing, in one step with the open.
  error = OpenOrCreateFile(files.sig_user_path, handle);
  if (error != kOk) {
    return SigUserFileState::kCannotOpen;
  }
  const std::int64_t record_bytes = SigUserRecordBytes(files.conferences);
  std::int64_t length_bytes = 0;
  error = FileLength(handle, length_bytes);
  SigUserFileState state = SigUserFileState::kOpen;
  if (error != kOk) {
    state = SigUserFileState::kCannotOpen;
  } else if (record_bytes > 0 && length_bytes % record_bytes != 0) {
    state = SigUserFileState::kUnevenLength;
  } else {
    error =
        ExtendWithZeroBytes(handle, static_cast<std::int64_t>(files.record_count) * record_bytes);
    state = error == kOk ? SigUserFileState::kOpen : SigUserFileState::kCannotExtend;
  }
  if (state != SigUserFileState::kOpen) {
    CloseIgnoringError(handle);  // the state says what went wrong
    return state;
  }
  files.sig_users = handle;
  return state;
}

UserRead ReadUserRecord(UserFileSet& files, CurrentUser& user, std::int32_t record,
                        ReadVariant variant) {
  ClearUserFields(user);
  // Nothing of the user shown before stays, not even the two values a clear keeps.
  user.fields.files_downloaded_today = 0;
  user.qx.cost_per_hour = 0;
  user.users_raw = {};
  user.qx_raw = {};
  user.new_user = false;
  user.read_record = 0;
  if (record < 1 || record > files.record_count) {
    return UserRead::kNotWhole;
  }
  ReadExtent extent = ReadExtent::kWhole;
  if (TransferUsersRecord(files, record, user.users_raw, Transfer::kRead, &extent) != kOk) {
    return UserRead::kFailed;
  }
  if (extent != ReadExtent::kWhole) {
    user.users_raw = {};
  }
  const int stored_ext = GetInt16(user.users_raw.ext_record.data());
  user.ext_record = stored_ext < 1 || stored_ext > files.record_count ? record : stored_ext;
  if (extent != ReadExtent::kWhole) {
    // The one record of an empty file is a blank user; a record the file holds only in part,
    // or no longer holds (another program cut it short), is not read.
    if (record == 1 && extent == ReadExtent::kBeyondEnd) {
      user.read_record = record;
      return UserRead::kWhole;
    }
    return UserRead::kNotWhole;
  }
  ReadExtent qx_extent = ReadExtent::kWhole;
  if (TransferQxUsersRecord(files, user.ext_record, user.qx_raw, Transfer::kRead, &qx_extent) !=
      kOk) {
    return UserRead::kFailed;
  }
  if (qx_extent == ReadExtent::kWhole) {
    DecodeQxUsersRecord(user.qx_raw, user.qx);
  } else {
    user.qx_raw = {};  // a record beyond the end of the file starts blank
  }
  bool whole = qx_extent == ReadExtent::kWhole || qx_extent == ReadExtent::kBeyondEnd;
  if (variant != ReadVariant::kSearchPass) {
    DecodeUsersRecord(user.users_raw, user.fields);
  }
  if (variant == ReadVariant::kFull) {
    whole = ReadConferenceMaps(files, user) && whole;
    ApplyAutomaticRegistrations(files, user.fields.security_level, user);
  }
  if (whole) {
    user.read_record = record;
  }
  return whole ? UserRead::kWhole : UserRead::kNotWhole;
}

UserWrite WriteUserRecord(UserFileSet& files, CurrentUser& user, std::int32_t& record) {
  // A signal that ends the program waits until the user's records are written.
  const DeferEndingSignals deferred;
  if (user.new_user) {
    return AppendNewUser(files, user, record);
  }
  if (!WrittenBackTo(user, record)) {
    return UserWrite::kNotRead;
  }
  if (const UserWrite changed = ChangedFile(files, record); changed != UserWrite::kWritten) {
    return changed;
  }
  return WriteRecords(files, user, record);
}

UserWrite MarkUserDeleted(UserFileSet& files, CurrentUser& user, std::int32_t record) {
  const DeferEndingSignals deferred;
  if (!WrittenBackTo(user, record)) {
    return UserWrite::kNotRead;
  }
  if (const UserWrite changed = ChangedFile(files, record); changed != UserWrite::kWritten) {
    return changed;
  }
  user.fields.deleted.assign(1, 'Y');
  user.users_raw.deleted = 'Y';
  user.fields.security_level = 0;
  if (TransferUsersRecord(files, record, user.users_raw, Transfer::kWrite) != kOk) {
    return UserWrite::kFailed;
  }
  return UserWrite::kWritten;
}

}  // namespace brmk
