// The screen as text: 25 rows of glyphs, then 25 rows of attributes.
#include <string>

#include "console/cp437.h"
#include "console/headless_backend.h"

namespace brmk {

// Rows count from 1 and a cell is two bytes, character then attribute, so row 2 starts at offset
// kScreenColumns * 2 and the character bytes are the even ones.
std::string ScreenTextRow(const VideoMemory& video, int row) {
  std::string characters;
  const int start = (row - 1) * kScreenColumns * 2;
  for (int column = 0; column < kScreenColumns; ++column) {
    characters += static_cast<char>(video[start + column * 2]);
  }
  return Cp437ToUtf8(characters);
}

// Two hex digits stand for one cell, high nibble first: 0x1F becomes "1F", so a row is twice as
// long as the screen is wide.
std::string ScreenAttributeRow(const VideoMemory& video, int row) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string attributes;
  const int start = (row - 1) * kScreenColumns * 2;
  for (int column = 0; column < kScreenColumns; ++column) {
    const std::uint8_t attribute = video[start + column * 2 + 1];
    attributes += kHex[attribute >> 4];
    attributes += kHex[attribute & 15];
  }
  return attributes;
}

std::string DumpScreen(const VideoMemory& video) {
  std::string dump;
  for (int row = 1; row <= kScreenRows; ++row) {
    dump += ScreenTextRow(video, row) + "\n";
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    dump += ScreenAttributeRow(video, row) + "\n";
  }
  return dump;
}

}  // namespace brmk
