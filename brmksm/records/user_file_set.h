#pragma once
// What the user record operations work on: the three user files, the record count, the
// multitasking value and the current SIG's conference data. The program holds one of these for
// the whole run; OpenUserFiles opens USERS into it and sets the record count, LoadSigData fills
// the SIG part, and OpenSigUserFile opens the SIG user file.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brmksm/records/sig_user_record.h"
#include "common/files.h"

namespace brmk {

// A user file that stayed inaccessible after the retries of a locked transfer.
enum class UserFileFailure {
  kReadingUsers,
  kWritingUsers,
  kQxUsers,  // either direction
};

struct UserFileSet {
  // From SRCONFIG (DOS paths).
  std::string users_path;          // line 172
  std::string qxusers_path;        // line 154
  std::string sig_user_directory;  // directory part of line 173, or of line 222
  int multitasking = 0;            // line 59; above 0 the records are locked

  // The current SIG (filled when its data is loaded).
  int sig_number = 0;
  int conferences = 0;                        // N
  std::vector<std::uint8_t> required_levels;  // per conference, byte 281 of its record
  ConferenceMap auto_registration;            // B bytes of the SIG's ".sec" file

  // Open files. QXUSERS.INF is open only while one of its records is transferred. Without an
  // open SIG user file (its SIG's figures could not be used) no registration is read or written.
  FileHandle users = kNoHandle;
  FileHandle qxusers = kNoHandle;
  FileHandle sig_users = kNoHandle;
  std::string sig_user_path;      // the SIG user file, as OpenSigUserFile named it
  std::int32_t record_count = 1;  // 400-byte records of USERS
  // The QXUSERS.INF of the last transfer of one of its records: a user is written back only to
  // the file it was read from.
  std::optional<FileIdentity> qxusers_identity;

  // Told when a user file stays inaccessible; the program shows its failure there. The
  // operation then returns the error, and its caller ends the program. The record layer itself
  // draws nothing and never ends the program.
  std::function<void(UserFileFailure)> end_program;
};

}  // namespace brmk
