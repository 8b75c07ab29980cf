/*
 * Walks an image row by row, cutting each row into runs of equal character and attribute. For each
 * run ChangeAttribute first brings the attribute up to date, then EncodeRun writes the cells in
 * their shorter form. The current attribute carries over from one row to the next.
 */
#include "tools/image_encoder.h"

#include <algorithm>

namespace brmk {
namespace {

constexpr std::uint8_t kNewLine = 24;
constexpr std::uint8_t kBlankRun = 25;
constexpr std::uint8_t kCharacterRun = 26;
constexpr std::uint8_t kToggleBlink = 27;
constexpr std::size_t kMaxRun = 256;  // a run count byte holds n - 1

// Emits the codes that change the decoder's attribute from `current` to `wanted`.
void ChangeAttribute(std::vector<std::uint8_t>& out, int& current, int wanted) {
  // Going from 0x07 to 0x1F emits 15 for the foreground and 17 for the background.
  if ((current & 0x0F) != (wanted & 0x0F)) {
    out.push_back(static_cast<std::uint8_t>(wanted & 0x0F));
  }
  if ((current & 0x70) != (wanted & 0x70)) {
    out.push_back(static_cast<std::uint8_t>(16 + ((wanted >> 4) & 7)));
  }
  // This code flips blink, so `current` must match the decoder's state exactly.
  if ((current & 0x80) != (wanted & 0x80)) {
    out.push_back(kToggleBlink);
  }
  current = wanted;
}

void EncodeRun(std::vector<std::uint8_t>& out, std::uint8_t character, std::size_t count) {
  // `count` must be 1 to 256; 256 is stored as 255.
  const auto count_byte = static_cast<std::uint8_t>(count - 1);
  // Three blanks take two bytes as a run; other characters gain only from four on.
  if (character == ' ' && count >= 3) {
    out.push_back(kBlankRun);
    out.push_back(count_byte);
  } else if (character < 32 || count >= 4) {
    out.push_back(kCharacterRun);
    out.push_back(count_byte);
    out.push_back(character);
  } else {
    out.insert(out.end(), count, character);
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeImage(const ImageSource& image) {
  std::vector<std::uint8_t> out;
  std::size_t rows = image.attributes.size();
  while (rows > 0 && image.attributes[rows - 1].empty()) {
    --rows;
  }
  // Must equal the attribute the decoder starts with.
  int attribute = 0x00;
  for (std::size_t row = 0; row < rows; ++row) {
    if (row > 0) {
      out.push_back(kNewLine);
    }
    const std::string& characters = image.characters[row];
    const std::vector<std::uint8_t>& attributes = image.attributes[row];
    std::size_t cell = 0;
    while (cell < attributes.size()) {
      const auto character = static_cast<std::uint8_t>(characters[cell]);
      const std::uint8_t cell_attribute = attributes[cell];
      std::size_t end = cell + 1;
      while (end < attributes.size() && end - cell < kMaxRun &&
             static_cast<std::uint8_t>(characters[end]) == character &&
             attributes[end] == cell_attribute) {
        ++end;
      }
      ChangeAttribute(out, attribute, cell_attribute);
      EncodeRun(out, character, end - cell);
      cell = end;
    }
  }
  return out;
}

}  // namespace brmk
