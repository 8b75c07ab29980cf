#pragma once
// The operations through which every screen reads and writes users: the SIG user file of the
// current SIG, reading a user, writing a user, and marking a user deleted. A user is written
// back only when it was read whole, only to the record it was read from, and only while each
// user file is still the file it was read from; a new user is appended after the last user the
// file holds when it is first written. Failures to reach USERS or QXUSERS.INF are told to
// UserFileSet::end_program as record_access.h describes.

#include <cstdint>

#include "brmksm/records/current_user.h"
#include "brmksm/records/record_access.h"
#include "brmksm/records/user_file_set.h"

namespace brmk {

enum class SigUserFileState {
  kOpen,
  kCannotOpen,    // it could not be opened or created
  kUnevenLength,  // its length is not a whole number of the SIG's records: it is left alone
  kCannotExtend,  // extending it failed: it is cut back to the length it had
};

// Opens the SIG user file of the current SIG, closing the one open before. Pre: the SIG's data
// (conferences, required levels, automatic-registration map) and the record count are current
// and make sense. Sets both bit maps of `user` to B zero bytes; creates the file when it does
// not exist; extends it to record count * (4N + 4B) with zero bytes written in pieces of at
// most 4096 bytes. A longer file stays as it is: only the pack shortens a SIG user file. Unless
// the state is kOpen, the file is not open and `error` holds the error number (0 for
// kUnevenLength).
[[nodiscard]] SigUserFileState OpenSigUserFile(UserFileSet& files, CurrentUser& user, int& error);
// Closes the SIG user file: no registration is read or written until it is opened again.
void CloseSigUserFile(UserFileSet& files);

// Extends an open file to `length_bytes` with zero bytes written in pieces of at most 4096
// bytes; a file already as long or longer stays as it is. A failed extension cuts the file back
// to the length it had.
[[nodiscard]] int ExtendWithZeroBytes(FileHandle handle, std::int64_t length_bytes);

enum class ReadVariant {
  kFull,
  kSearchPass,  // stops once the raw USERS record and the QXUSERS.INF record are read
  kPrinting,    // everything but the conference data
};

enum class UserRead {
  kWhole,
  kNotWhole,  // not read whole (see ReadUserRecord): shown as far as read, never written back
  kFailed,    // a user file stayed inaccessible: the program is to end
};

// Loads the current user from record `record` of USERS: clears the user (nothing of the user
// shown before stays), reads the raw record (locked), takes the extended record number from it
// (the record number itself when the stored one is below 1 or above the record count), reads
// the QXUSERS.INF record, decodes every field, and reads the registration and co-SysOp maps from
// the SIG user file (zero where the file ends, or when it is not open), adding the automatic
// registrations in memory. The one record of an empty USERS file is a blank user. A record
// outside 1 to the record count, a USERS record the file does not hold whole, a QXUSERS.INF
// record cut short or unreadable (one beyond the end of the file starts blank) and maps that
// could not be read leave the user not read whole.
[[nodiscard]] UserRead ReadUserRecord(UserFileSet& files, CurrentUser& user, std::int32_t record,
                                      ReadVariant variant = ReadVariant::kFull);

enum class UserWrite {
  kWritten,
  kNotRead,          // the user was not read whole from this record: nothing was written
  kUsersChanged,     // USERS was replaced or cut short by another program: nothing was written
  kQxUsersChanged,   // QXUSERS.INF was replaced since the user was read: nothing was written
  kSigUsersChanged,  // the SIG user file was replaced by another program: nothing was written
  kFailed,           // a user file stayed inaccessible: the program is to end
};

// Stores the current user into record `record` of USERS: writes its QXUSERS.INF record, puts
// every field into the raw record (the kept ranges stay as read), writes its registration and
// co-SysOp maps to the SIG user file, and writes the raw record (locked). A new user (new_user)
// is appended instead: its record is the one after the last whole record of USERS at this
// moment (ClaimNewUsersRecord), its QXUSERS.INF and SIG user records follow it (the whole SIG
// user record, with zero values and zero maps 1 and 2), and `record` and the record count
// become that record. The signals that end the program wait until it returns: a user is
// written whole or not at all.
[[nodiscard]] UserWrite WriteUserRecord(UserFileSet& files, CurrentUser& user,
                                        std::int32_t& record);

// Delete: sets the deleted flag to "Y" in memory and in the raw record and the security level
// in memory to 0, and writes the raw record to record `record` of USERS at once (the security
// level in the file changes at the next write of the user). Refused as WriteUserRecord refuses.
[[nodiscard]] UserWrite MarkUserDeleted(UserFileSet& files, CurrentUser& user, std::int32_t record);

}  // namespace brmk
