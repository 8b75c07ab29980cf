/*
 * Reads the whole users file into memory, flags the records that fall under both limits, and
 * writes the buffer back in one rewrite. The typed date and level are first turned into the forms
 * the rule compares. Records keep their places and number; they are only marked.
 */
#include "brmksm/maintenance/purge_users.h"

#include <vector>

#include "brmksm/maintenance/call_dates.h"
#include "brmksm/records/users_record.h"
#include "common/text.h"

namespace brmk::brmksm {

namespace {

constexpr std::size_t kRecordBytes = kUserRecordBytes;

}  // namespace

std::string YymmddOfTypedDate(std::string_view mmddyy) {
  std::string typed(mmddyy.substr(0, 6));
  // Padding keeps both substr calls in range for short input; "031594" gives "94" + "0315".
  typed.resize(6, ' ');
  return typed.substr(4, 2) + typed.substr(0, 4);
}

int KeepLevelOfTyped(std::string_view typed) {
  constexpr int kLevels = 256;
  // The remainder keeps the sign, so 256 is added before the second one: -1 gives 255.
  return ((IntegerValue(typed) % kLevels) + kLevels) % kLevels;
}

bool PurgedByRule(std::string_view last_called, int security_level, std::string_view cut_off,
                  int keep_level) {
  // Both tests are strict: a call on the cut-off date, or a level equal to keep_level, keeps the
  // user.
  return KeyOfCallDate(last_called) < KeyOfCallDate(cut_off) && security_level < keep_level;
}

PurgeOutcome PurgeUsers(const MaintenanceFiles& files, std::string_view cut_off, int keep_level,
                        const std::function<void(std::string_view name)>& purged_name) {
  PurgeOutcome outcome;
  std::vector<std::uint8_t> users;
  if (DosError error = ReadWholeFileBytes(files.users, users); error != kOk) {
    outcome.end = FailedOn(error, files.users);
    return outcome;
  }
  const std::int64_t count = RecordCount(users, kRecordBytes);
  // The SysOp's own record, the first, stays whatever its date and level.
  for (std::int64_t r = 1; r < count; ++r) {
    std::uint8_t* raw = users.data() + r * kRecordBytes;
    const auto* record = reinterpret_cast<const UsersRecord*>(raw);
    const std::string_view last_called(reinterpret_cast<const char*>(record->last_called.data()),
                                       record->last_called.size());
    if (!PurgedByRule(last_called, record->security_level, cut_off, keep_level)) {
      continue;
    }
    // Changes the buffer alone; the disk is untouched until the rewrite below.
    raw[offsetof(UsersRecord, deleted)] = 'Y';
    ++outcome.purged;
    if (purged_name) {
      purged_name({reinterpret_cast<const char*>(record->name.data()), record->name.size()});
    }
  }
  if (outcome.purged == 0) {
    return outcome;
  }
  outcome.end =
      RewriteFile({.target_dos_path = files.users, .work_dos_path = files.users + ".BUF"}, users);
  return outcome;
}

}  // namespace brmk::brmksm
