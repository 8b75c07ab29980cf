#pragma once
// The source form of a screen image, one file per image (console/images/<program>/<n>.img):
//
//   # comments (before "text" only)
//   width 80
//   height 25
//   legend a=1F b=4E c=70 d=07      one character per attribute (printable ASCII but blank)
//   text
//   <height lines: the characters, as UTF-8 glyphs of CP437>
//   attr
//   <height lines: one legend character per cell that the row writes>
//
// The length of an attr row is the number of cells the row writes, so trailing blanks survive
// editors that strip them; a text row shorter than its attr row is padded with blanks, one with
// more than blanks beyond its attr row is an error. An empty (or missing) attr row writes nothing:
// the row keeps what the screen held. Rows are written from column 1 of their row.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brmk {

struct ImageSource {
  int width = 0;
  int height = 0;
  // Per row, the CP437 characters and the attributes of the cells it writes (equal lengths).
  std::vector<std::string> characters;
  std::vector<std::vector<std::uint8_t>> attributes;
};

// Parses the text of a source file. On failure returns false with "line N: what" in `error`.
bool ParseImageSource(std::string_view text, ImageSource& image, std::string& error);

}  // namespace brmk
