#include "brmksm/records/user_records.h"

#include <algorithm>
#include <array>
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
  std::vector<std::uint8_t> maps(2 * static_cast<std::size_t>(map_bytes), 0);
  std::copy_n(user.registration.begin(),
              std::min(user.registration.size(), static_cast<std::size_t>(map_bytes)),
              maps.begin());
  std::copy_n(user.co_sysop.begin(),
              std::min(user.co_sysop.size(), static_cast<std::size_t>(map_bytes)),
              maps.begin() + map_bytes);
  return maps;
}

void ReadConferenceMaps(UserFileSet& files, CurrentUser& user) {
  const int map_bytes = ConferenceMapBytes(files.conferences);
  // What cannot be read counts as clear bits, as in a file extended with zero bytes.
  std::vector<std::uint8_t> maps(2 * static_cast<std::size_t>(map_bytes), 0);
  if (map_bytes > 0 && files.sig_users != kNoHandle) {
    static_cast<void>(TransferSigUserBytes(files,
                                           SigUserRecordOffset(files.conferences, user.ext_record) +
                                               RegistrationMapOffset(files.conferences),
                                           maps.data(), maps.size(), Transfer::kRead));
  }
  user.registration.assign(maps.begin(), maps.begin() + map_bytes);
  user.co_sysop.assign(maps.begin() + map_bytes, maps.end());
}

void WriteConferenceMaps(UserFileSet& files, CurrentUser& user) {
  const int map_bytes = ConferenceMapBytes(files.conferences);
  if (map_bytes == 0 || files.sig_users == kNoHandle) {
    return;
  }
  const std::int64_t record_offset = SigUserRecordOffset(files.conferences, user.ext_record);
  std::vector<std::uint8_t> maps = JoinedMaps(user, map_bytes);
  if (user.new_sig_record) {
    std::vector<std::uint8_t> record(SigUserRecordBytes(files.conferences), 0);
    std::copy(maps.begin(), maps.end(), record.begin() + RegistrationMapOffset(files.conferences));
    // A SIG user write is retried and then given up without a word, as the BBS itself does.
    static_cast<void>(
        TransferSigUserBytes(files, record_offset, record.data(), record.size(), Transfer::kWrite));
    user.new_sig_record = false;
    return;
  }
  static_cast<void>(TransferSigUserBytes(files,
                                         record_offset + RegistrationMapOffset(files.conferences),
                                         maps.data(), maps.size(), Transfer::kWrite));
}

}  // namespace

int SetLengthWithZeroBytes(FileHandle handle, std::int64_t length_bytes) {
  std::int64_t length = 0;
  int error = FileLength(handle, length);
  if (error != 0) {
    return error;
  }
  if (length > length_bytes) {
    return SetFileLength(handle, length_bytes);
  }
  if (length == length_bytes) {
    return 0;
  }
  error = SeekFile(handle, length);
  static constexpr std::array<std::uint8_t, kZeroPieceBytes> kZeros{};
  while (error == 0 && length < length_bytes) {
    const std::int64_t piece = std::min(kZeroPieceBytes, length_bytes - length);
    error = WriteBytes(handle, kZeros.data(), static_cast<std::size_t>(piece));
    length += piece;
  }
  return error;
}

int OpenSigUserFile(UserFileSet& files, CurrentUser& user) {
  if (files.sig_users != kNoHandle) {
    // Each write to the file was tested when it was made, and the file routines hold no data
    // back; the file is opened again at once.
    static_cast<void>(CloseFile(files.sig_users));
    files.sig_users = kNoHandle;
  }
  const int map_bytes = ConferenceMapBytes(files.conferences);
  user.registration.assign(map_bytes, 0);
  user.co_sysop.assign(map_bytes, 0);
  files.sig_user_path = SigUserFilePath(files.sig_user_directory, files.sig_number);
  FileHandle handle = kNoHandle;
  // Created when missing, in one step with the open.
  const int error = OpenOrCreateFile(files.sig_user_path, handle);
  if (error != 0) {
    return error;
  }
  files.sig_users = handle;
  // A SIG without conferences (its SIG file missing, or of no usable record length) says
  // nothing about the records: the file is left as it is rather than cut to nothing.
  if (files.conferences == 0) {
    return 0;
  }
  return SetLengthWithZeroBytes(handle, static_cast<std::int64_t>(files.record_count) *
                                            SigUserRecordBytes(files.conferences));
}

int ReadUserRecord(UserFileSet& files, CurrentUser& user, std::int32_t record,
                   ReadVariant variant) {
  ClearUserFields(user);
  user.new_sig_record = false;
  int error = TransferUsersRecord(files, record, user.users_raw, Transfer::kRead);
  if (error != 0) {
    return error;
  }
  const int stored_ext = GetInt16(user.users_raw.ext_record.data());
  user.ext_record = stored_ext < 1 || stored_ext > files.record_count ? record : stored_ext;
  std::int64_t length_bytes = 0;
  if (FileLength(files.users, length_bytes) != 0 || length_bytes < kUserRecordBytes) {
    return 0;
  }
  error = AccessExtRecord(files, user, Transfer::kRead);
  if (error != 0 || variant == ReadVariant::kSearchPass) {
    return error;
  }
  DecodeUsersRecord(user.users_raw, user.fields);
  if (variant == ReadVariant::kPrinting) {
    return 0;
  }
  ReadConferenceMaps(files, user);
  ApplyAutomaticRegistrations(files, user.fields.security_level, user);
  return 0;
}

int WriteUserRecord(UserFileSet& files, CurrentUser& user, std::int32_t record) {
  // A signal that ends the program waits until the user's three records are written.
  const DeferEndingSignals deferred;
  const int error = AccessExtRecord(files, user, Transfer::kWrite);
  if (error != 0) {
    return error;
  }
  EncodeUsersRecord(user.fields, user.ext_record, user.users_raw);
  WriteConferenceMaps(files, user);
  return TransferUsersRecord(files, record, user.users_raw, Transfer::kWrite);
}

int AccessExtRecord(UserFileSet& files, CurrentUser& user, Transfer direction) {
  if (direction == Transfer::kWrite) {
    EncodeQxUsersRecord(user.qx, user.qx_raw);
  }
  bool complete = false;
  const int error = TransferQxUsersRecord(files, user.ext_record, user.qx_raw, direction, complete);
  if (error == 0 && direction == Transfer::kRead && complete) {
    DecodeQxUsersRecord(user.qx_raw, user.qx);
  }
  return error;
}

}  // namespace brmk
