#pragma once
// Moving fixed-width record fields between their bytes and the texts the program holds.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace brmk {

// The bytes of a field as a text of its full width (NUL bytes and trailing blanks included).
template <std::size_t N>
std::string FieldBytesText(const std::array<std::uint8_t, N>& field) {
  return std::string(field.begin(), field.end());
}
inline std::string FieldBytesText(std::uint8_t field) {
  return std::string(1, static_cast<char>(field));
}

// Writes `text` over the field character by character: a text shorter than the field replaces
// only as many bytes as it has characters, a longer one is cut.
template <std::size_t N>
void WriteTextOver(std::array<std::uint8_t, N>& field, const std::string& text) {
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}
inline void WriteTextOver(std::uint8_t& field, const std::string& text) {
  if (!text.empty()) {
    field = static_cast<std::uint8_t>(text[0]);
  }
}

// Writes `text` cut or padded with blanks to the field's width.
template <std::size_t N>
void WritePaddedText(std::array<std::uint8_t, N>& field, const std::string& text) {
  for (std::size_t i = 0; i < N; ++i) {
    field[i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
  }
}
inline void WritePaddedText(std::uint8_t& field, const std::string& text) {
  field = text.empty() ? ' ' : static_cast<std::uint8_t>(text[0]);
}

}  // namespace brmk
