#pragma once
// The operations through which every screen reads and writes users: the SIG user file of the
// current SIG, reading a user, writing a user, and the user's QXUSERS.INF record. Failures to
// reach USERS or QXUSERS.INF end the program as record_access.h describes; the operations
// return 0, or that error when end_program returned.

#include <cstdint>

#include "brmksm/records/current_user.h"
#include "brmksm/records/record_access.h"
#include "brmksm/records/user_file_set.h"

namespace brmk {

// Opens the SIG user file of the current SIG, closing the one open before. Pre: the SIG's data
// (conferences, required levels, automatic-registration map) and the record count are current.
// Sets both bit maps of `user` to B zero bytes; creates the file when it does not exist; makes
// its length exactly record count * (4N + 4B), extending it with zero bytes written in pieces of
// at most 4096 bytes or cutting it; a SIG without conferences leaves the length as it is. Returns
// the error of the open, create or sizing (0 = done).
[[nodiscard]] int OpenSigUserFile(UserFileSet& files, CurrentUser& user);

// Sets the length of an open file to `length_bytes`: a longer file is cut, a shorter one is
// extended with zero bytes written in pieces of at most 4096 bytes.
[[nodiscard]] int SetLengthWithZeroBytes(FileHandle handle, std::int64_t length_bytes);

enum class ReadVariant {
  kFull,
  kSearchPass,  // stops once the raw USERS record and the QXUSERS.INF record are read
  kPrinting,    // everything but the conference data
};

// Loads the current user from record `record` of USERS: clears the user, reads the raw record
// (locked), takes the extended record number from it (the record number itself when the stored
// one is below 1 or above the record count), reads the QXUSERS.INF record, decodes every field,
// and reads the registration and co-SysOp maps from the SIG user file (zero when they cannot be
// read), adding the automatic registrations in memory. An empty USERS file gives a cleared user.
[[nodiscard]] int ReadUserRecord(UserFileSet& files, CurrentUser& user, std::int32_t record,
                                 ReadVariant variant = ReadVariant::kFull);

// Stores the current user into record `record` of USERS: writes its QXUSERS.INF record, puts
// every field into the raw record (the kept ranges stay as read), writes its registration and
// co-SysOp maps to the SIG user file (the whole SIG user record, with zero values and zero maps
// 1 and 2, when new_sig_record is set), and writes the raw record (locked). The signals that
// end the program wait until it returns: a user is written whole or not at all.
[[nodiscard]] int WriteUserRecord(UserFileSet& files, CurrentUser& user, std::int32_t record);

// Reads the QXUSERS.INF record of the user's extended record number into the user's fields
// (when it cannot be read they stay as they were), or writes it from them.
[[nodiscard]] int AccessExtRecord(UserFileSet& files, CurrentUser& user, Transfer direction);

}  // namespace brmk
