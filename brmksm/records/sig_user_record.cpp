/*
 * Derives the layout of a SIG user record from the conference count alone, so the same count must
 * be used for each access to a file.
 */
#include "brmksm/records/sig_user_record.h"

#include "common/sig_files.h"

namespace brmk {

int ConferenceMapBytes(int conferences) {
  return static_cast<int>(BitmapBytes(conferences));
}

std::int64_t SigUserRecordBytes(int conferences) {
  return 4 * static_cast<std::int64_t>(conferences) + 4 * ConferenceMapBytes(conferences);
}

std::int64_t SigUserRecordOffset(int conferences, std::int64_t record) {
  return (record - 1) * SigUserRecordBytes(conferences);
}

// For 9 conferences this is 36 + 2 * 2 = 40.
std::int64_t RegistrationMapOffset(int conferences) {
  return 4 * static_cast<std::int64_t>(conferences) + 2 * ConferenceMapBytes(conferences);
}

}  // namespace brmk
