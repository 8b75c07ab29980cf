/*
 * Converts text between code page 437 and UTF-8 through one table of 256 glyphs. Going out, a byte
 * indexes the table and its glyph is encoded; coming in, NextUtf8 decodes one character at a time
 * and the table is searched for it. Codes 1 to 31 stand for their screen symbols in the table, not
 * for control functions, which makes the two directions differ for control characters.
 */
#include "console/cp437.h"

#include <array>

namespace brmk {
namespace {

// The glyph of every code page 437 code, in code order (0 shows as a blank).
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ',      U'☺', U'☻',  U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○',  U'◙', U'♂', U'♀', U'♪', U'♫',
    U'☼',      U'►', U'◄',  U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑',  U'↓', U'→', U'←', U'∟', U'↔',
    U'▲',      U'▼', U' ',  U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',',
    U'-',      U'.', U'/',  U'0', U'1', U'2', U'3', U'4', U'5', U'6',  U'7', U'8', U'9', U':', U';',
    U'<',      U'=', U'>',  U'?', U'@', U'A', U'B', U'C', U'D', U'E',  U'F', U'G', U'H', U'I', U'J',
    U'K',      U'L', U'M',  U'N', U'O', U'P', U'Q', U'R', U'S', U'T',  U'U', U'V', U'W', U'X', U'Y',
    U'Z',      U'[', U'\\', U']', U'^', U'_', U'`', U'a', U'b', U'c',  U'd', U'e', U'f', U'g', U'h',
    U'i',      U'j', U'k',  U'l', U'm', U'n', U'o', U'p', U'q', U'r',  U's', U't', U'u', U'v', U'w',
    U'x',      U'y', U'z',  U'{', U'|', U'}', U'~', U'⌂', U'Ç', U'ü',  U'é', U'â', U'ä', U'à', U'å',
    U'ç',      U'ê', U'ë',  U'è', U'ï', U'î', U'ì', U'Ä', U'Å', U'É',  U'æ', U'Æ', U'ô', U'ö', U'ò',
    U'û',      U'ù', U'ÿ',  U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  U'á', U'í', U'ó', U'ú', U'ñ',
    U'Ñ',      U'ª', U'º',  U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«',  U'»', U'░', U'▒', U'▓', U'│',
    U'┤',      U'╡', U'╢',  U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜',  U'╛', U'┐', U'└', U'┴', U'┬',
    U'├',      U'─', U'┼',  U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠',  U'═', U'╬', U'╧', U'╨', U'╤',
    U'╥',      U'╙', U'╘',  U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█',  U'▄', U'▌', U'▐', U'▀', U'α',
    U'ß',      U'Γ', U'π',  U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω',  U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡',      U'±', U'≥',  U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙',  U'·', U'√', U'ⁿ', U'²', U'■',
    U'\u00A0',
};
static_assert(kGlyphs.size() == 256);

// Picks the shortest form for the value: U+00E9 becomes C3 A9, and U+2588 becomes E2 96 88.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  return kGlyphs[code];
}

// Gives the lowest matching code, or -1 when the code page lacks the character.
int UnicodeToCp437(char32_t character) {
  // Code 0 shares the blank with 32, so the search starts at 1 and a blank gives 32.
  for (int code = 1; code < 256; ++code) {
    if (kGlyphs[code] == character) {
      return code;
    }
  }
  return -1;
}

std::string Cp437ToUtf8(std::string_view cp437_text) {
  std::string out;
  out.reserve(cp437_text.size());
  for (char c : cp437_text) {
    // The cast keeps codes from 128 up from becoming negative indexes where char is signed. A line
    // feed comes out as the symbol for code 10, so text must be split into lines beforehand.
    AppendUtf8(out, kGlyphs[static_cast<std::uint8_t>(c)]);
  }
  return out;
}

// Returns false only at the end of the text. Malformed input yields kInvalidUtf8 and moves on by
// one byte, so a loop over this function always finishes.
bool NextUtf8(std::string_view text, std::size_t& pos, char32_t& character) {
  if (pos >= text.size()) {
    return false;
  }
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  std::size_t extra = 0;
  char32_t value = lead;
  // The high bits of the lead byte tell how many bytes follow, and the rest start the value: E2
  // announces two more and contributes 2.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    // What remains from 0x80 up is a continuation byte without a lead, or a byte that can start no
    // sequence.
    value = lead & 0x07;
  } else if (lead >= 0x80) {
    ++pos;
    character = kInvalidUtf8;
    return true;
  }
  // The sequence is cut short by the end of the text; without this check the loop below would read
  // past it.
  if (text.size() - pos <= extra) {
    ++pos;
    character = kInvalidUtf8;
    return true;
  }
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto next = static_cast<std::uint8_t>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      // Skips the lead byte alone, so the byte that broke the sequence is read afresh: C3 41 gives
      // one invalid character and then "A".
      ++pos;
      character = kInvalidUtf8;
      return true;
    }
    // Each continuation byte adds six bits: E2 96 88 goes from 2 to 0x96 to 0x2588.
    value = (value << 6) | (next & 0x3F);
  }
  pos += extra + 1;
  character = value;
  return true;
}

std::string Utf8ToCp437(std::string_view utf8_text) {
  std::string out;
  std::size_t pos = 0;
  char32_t c = 0;
  while (NextUtf8(utf8_text, pos, c)) {
    // ASCII bypasses the table, where control characters have no entry; searched for, a line feed
    // would turn into "?".
    const int code = c < 0x80 ? static_cast<int>(c) : UnicodeToCp437(c);
    out += code < 0 ? '?' : static_cast<char>(code);
  }
  return out;
}

}  // namespace brmk
