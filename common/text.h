#pragma once
// Text fields and numbers in files: fixed-width CP437 fields, little-endian integers, and the
// integer value of a text.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace brmk {

// The integer value of a text: leading blanks (spaces and tabs) skipped, an optional sign, the
// digits up to the first non-digit; 0 when there are none. Saturates at the 32-bit range.
std::int32_t IntegerValue(std::string_view text);

// A fixed-width field as text: trailing blanks removed (and NUL bytes too when `strip_nul`).
std::string FieldText(const std::uint8_t* field, std::size_t width, bool strip_nul = false);
// Writes `text` over a fixed-width field, cut to the width and padded with blanks.
void PutField(std::uint8_t* field, std::size_t width, std::string_view text);

// `text` cut or padded with blanks to exactly `width` characters.
std::string FittedText(std::string_view text, std::size_t width);

// `value` in decimal with a comma between every three digits ("1,234,567").
std::string GroupedNumber(std::int64_t value);

// The text without its trailing spaces.
std::string TrimRight(std::string_view text);
// ASCII letters a-z raised; every other byte (CP437 letters included) kept.
std::string ToUpperAscii(std::string_view text);

inline std::int16_t GetInt16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}
inline std::uint16_t GetUint16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int32_t GetInt32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}
inline void PutInt16(std::uint8_t* p, std::int32_t value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
inline void PutInt32(std::uint8_t* p, std::int64_t value) {
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
  }
}
inline float GetSingle(const std::uint8_t* p) {
  std::uint32_t bits = static_cast<std::uint32_t>(GetInt32(p));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline void PutSingle(std::uint8_t* p, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutInt32(p, bits);
}

}  // namespace brmk
