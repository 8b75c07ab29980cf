#pragma once
// Purge, the operation: the users who last called before a cut-off date and whose security
// level is below a given level are marked deleted in USERS (rewritten through P + ".BUF"), for
// the pack to remove. Dates compare as dates (call_dates.h), "000000" (never called) before
// every date. Record 1, the SysOp's own, is never purged.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "brmksm/maintenance/maintenance_files.h"

namespace brmk::brmksm {

// The yymmdd text of a date typed as mmddyy: characters 5 and 6, then 1 to 4.
std::string YymmddOfTypedDate(std::string_view mmddyy);

// The security level kept, from the level typed: its integer value modulo 256 (300 is 44).
int KeepLevelOfTyped(std::string_view typed);

// True when a user of `security_level` last called on `last_called` (yymmdd) goes: the date is
// before `cut_off` (yymmdd) and the level below `keep_level`.
bool PurgedByRule(std::string_view last_called, int security_level, std::string_view cut_off,
                  int keep_level);

struct PurgeOutcome {
  OperationEnd end;
  std::int64_t purged = 0;
};

// Marks the users that PurgedByRule takes (record 1 never) and rewrites USERS through
// P + ".BUF"; `purged_name` is told each purged user's 25-byte name. When no user goes, the
// file is left as it is.
PurgeOutcome PurgeUsers(const MaintenanceFiles& files, std::string_view cut_off, int keep_level,
                        const std::function<void(std::string_view name)>& purged_name);

}  // namespace brmk::brmksm
