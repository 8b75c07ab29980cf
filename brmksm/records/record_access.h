#pragma once
// Transfers of single user records, shared with the BBS nodes that work on the same files.
//
// With a multitasking value above 0, a USERS or QXUSERS.INF record is locked (its 400 bytes)
// for the one transfer and unlocked after it. A failed try is retried up to 13 times, 4 ticks
// apart; after the 14th failure UserFileSet::end_program is told which file failed, the user
// files are closed and the error is returned. The SIG user file is not locked; a failed transfer
// on it is retried up to 21 times, 4 ticks apart, and then given up silently.
//
// A read that delivers fewer bytes than asked counts as such only when the length of the file
// confirms that it ends there (the bytes beyond its end read as zero); any other short read is
// a failed try. A write that fails after
// it has extended a file cuts the file back to the length it had, so that no part of a record
// is left at its end.

#include <cstddef>
#include <cstdint>

#include "brmksm/records/qxusers_record.h"
#include "brmksm/records/user_file_set.h"
#include "brmksm/records/users_record.h"

namespace brmk {

enum class Transfer { kRead, kWrite };

// How much of the bytes asked for a read found.
enum class ReadExtent {
  kWhole,
  kCutShort,   // the file ends inside them: the bytes up to its end arrived
  kBeyondEnd,  // the file ends before them: nothing arrived
  kFailed,     // the transfer failed: a QXUSERS.INF read, or a SIG user read after its retries
};

inline constexpr int kRecordRetries = 13;
inline constexpr int kSigUserRetries = 21;
inline constexpr int kRetryWaitTicks = 4;

// Reads or writes record `record` (1-based) of the open USERS file. A failed lock or transfer
// counts as a failure; a read that the end of the file cuts short does not, and `extent` says
// how much arrived. Returns 0, or the last error after end_program was told.
[[nodiscard]] int TransferUsersRecord(UserFileSet& files, std::int64_t record, UsersRecord& buffer,
                                      Transfer direction, ReadExtent* extent = nullptr);

// Opens QXUSERS.INF (creating it when it does not exist), takes its identity, reads or writes
// record `record` (1-based) and closes it again. A failed open, identity or lock counts as a
// failure, and so does a failed write (a user is never reported saved when its record was not
// written). A failed read is not: `extent` says kFailed. Returns 0, or the last error after
// end_program was told.
[[nodiscard]] int TransferQxUsersRecord(UserFileSet& files, std::int64_t record,
                                        QxUsersRecord& buffer, Transfer direction,
                                        ReadExtent* extent = nullptr);

// Reads or writes `count` bytes at `offset` of the open SIG user file. Returns the error of the
// last try (0 = done; a read cut short by the end of the file is done, as `extent` says).
[[nodiscard]] int TransferSigUserBytes(UserFileSet& files, std::int64_t offset, std::uint8_t* bytes,
                                       std::size_t count, Transfer direction,
                                       ReadExtent* extent = nullptr);

// For a new user: the record after the last whole record of USERS, from the file's length now.
// With locking that record is locked, and the length taken once more under the lock, so that a
// user another node appends meanwhile is never overwritten; the lock stays until
// ReleaseUsersRecord. (Transfers of the new user's other records lock their own records in the
// meantime: every lock is tried without waiting, so no deadlock can arise.) Returns 0, or the
// last error after end_program was told.
[[nodiscard]] int ClaimNewUsersRecord(UserFileSet& files, std::int64_t& record);
void ReleaseUsersRecord(UserFileSet& files, std::int64_t record);

}  // namespace brmk
