#pragma once
// Small helpers of the record tests: records as byte vectors and field bytes as texts.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace brmk::testing_records {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

template <typename Record>
Bytes RawBytes(const Record& record) {
  Bytes bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

template <typename Record>
Record FilledRecord(std::uint8_t fill) {
  Record record;
  std::memset(&record, fill, sizeof record);
  return record;
}

template <std::size_t N>
std::string FieldBytes(const std::array<std::uint8_t, N>& field) {
  return std::string(field.begin(), field.end());
}

}  // namespace brmk::testing_records
