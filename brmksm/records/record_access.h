#pragma once
// Transfers of single user records, shared with the BBS nodes that work on the same files.
//
// With a multitasking value above 0, a USERS or QXUSERS.INF record is locked (its 400 bytes)
// for the one transfer and unlocked after it; no two records are ever locked at once. A failed
// try is retried up to 13 times, 4 ticks apart. After the 14th failure the program ends: error
// tone, screen cleared in colour 7 on 0, the file's message at row 12, column 1 followed by an
// empty line, a 36-tick wait, the user files closed, then UserFileSet::end_program.
// The SIG user file is not locked; a failed transfer on it is retried up to 21 times, 4 ticks
// apart, except a read past its end, and then given up silently.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brmksm/records/qxusers_record.h"
#include "brmksm/records/user_file_set.h"
#include "brmksm/records/users_record.h"

namespace brmk {

enum class Transfer { kRead, kWrite };

inline constexpr int kRecordRetries = 13;
inline constexpr int kSigUserRetries = 21;
inline constexpr int kRetryWaitTicks = 4;
inline constexpr int kAbortWaitTicks = 36;

inline constexpr std::string_view kUsersReadFailure = "Unable to read USERS file!   Aborting...";
inline constexpr std::string_view kUsersWriteFailure = "Unable to access USERS file!   Aborting...";
inline constexpr std::string_view kQxUsersFailure =
    "Unable to access QXUSERS.INF file!   Aborting...";

// Reads or writes record `record` (1-based) of the open USERS file. A failed lock or transfer
// counts as a failure; a read past the end of the file does not (the buffer then keeps what it
// held beyond the bytes that arrived). Returns 0, or the last error after the program was ended.
[[nodiscard]] int TransferUsersRecord(UserFileSet& files, std::int64_t record, UsersRecord& buffer,
                                      Transfer direction);

// Opens QXUSERS.INF (creating it when it does not exist), reads or writes record `record`
// (1-based) and closes it again. A failed open or lock counts as a failure, and so does a
// failed write (a user is never reported saved when its record was not written). A failed read
// is not: `complete` tells whether all 400 bytes arrived. Returns 0, or the last error after the
// program was ended.
[[nodiscard]] int TransferQxUsersRecord(UserFileSet& files, std::int64_t record,
                                        QxUsersRecord& buffer, Transfer direction, bool& complete);

// Reads or writes `count` bytes at `offset` of the open SIG user file. Returns the error of the
// last try (0 = done); a read past the end is not retried.
[[nodiscard]] int TransferSigUserBytes(UserFileSet& files, std::int64_t offset, std::uint8_t* bytes,
                                       std::size_t count, Transfer direction);

// The fatal ending described above, with `message`. Returns only when end_program does.
void EndForUserFileFailure(UserFileSet& files, std::string_view message);

}  // namespace brmk
