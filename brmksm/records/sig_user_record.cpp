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

std::int64_t RegistrationMapOffset(int conferences) {
  return 4 * static_cast<std::int64_t>(conferences) + 2 * ConferenceMapBytes(conferences);
}

std::string SigUserFileName(std::string_view directory_part, int sig_number) {
  std::string digits = std::to_string(sig_number < 0 ? -sig_number : sig_number);
  if (digits.size() < 4) {
    digits.insert(0, 4 - digits.size(), '0');
  }
  std::string name(directory_part);
  name.append("sig").append(digits.substr(digits.size() - 4)).append(".usr");
  return name;
}

}  // namespace brmk
