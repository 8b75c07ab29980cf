#include "brmksm/records/sig_user_record.h"

namespace brmk {

int ConferenceMapBytes(int conferences) {
  return conferences / 8 + (conferences % 8 != 0);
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

bool ConferenceBit(const ConferenceMap& map, int conference) {
  if (conference < 0 || static_cast<std::size_t>(conference / 8) >= map.size()) return false;
  return (map[conference / 8] >> (conference % 8)) & 1;
}

void SetConferenceBit(ConferenceMap& map, int conference, bool set) {
  if (conference < 0 || static_cast<std::size_t>(conference / 8) >= map.size()) return;
  const auto bit = static_cast<std::uint8_t>(1 << (conference % 8));
  if (set) {
    map[conference / 8] |= bit;
  } else {
    map[conference / 8] &= static_cast<std::uint8_t>(~bit);
  }
}

std::string SigUserFileName(std::string_view directory_part, int sig_number) {
  std::string digits = std::to_string(sig_number < 0 ? -sig_number : sig_number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  std::string name(directory_part);
  name.append("sig").append(digits.substr(digits.size() - 4)).append(".usr");
  return name;
}

}  // namespace brmk
