#pragma once
// Standardize Phone Formats, the operation: the data phone and the voice phone of every user
// rewritten in the standard layout (phone_layout.h), through P + ".BUF". No other byte changes.

#include <cstdint>
#include <functional>

#include "brmksm/maintenance/maintenance_files.h"

namespace brmk::brmksm {

struct PhoneOutcome {
  OperationEnd end;
  std::int64_t changed = 0;  // users whose phones changed
};

// `count` is told after every 100th user. When every phone is in the layout already, the file
// is left as it is.
PhoneOutcome StandardizePhones(const MaintenanceFiles& files,
                               const std::function<void(std::int64_t count)>& count);

}  // namespace brmk::brmksm
