#pragma once
// A stored screen image: a compressed copy of a rectangle of screen rows. The byte codes:
//   0-15 foreground, 16-23 background, 24 new line, 25 n: n + 1 spaces, 26 n c: c n + 1 times,
//   27 toggle blink, 28-31 ignored, 32-255 a character.

#include <cstdint>

namespace brmk {

struct ScreenImage {
  std::uint16_t length_bytes;  // number of compressed bytes
  std::uint8_t width;          // cells (designer metadata; the decoder does not use it)
  std::uint8_t height;         // rows (designer metadata)
  const std::uint8_t* bytes;
};

// Destination offsets of the rows at which images are placed.
constexpr int RowOffset(int row) {
  return (row - 1) * 160;
}

}  // namespace brmk
