#pragma once
// Code page 437 and Unicode: the standard PC glyph set, 1-31 and 127 included.

#include <cstdint>
#include <string>
#include <string_view>

namespace brmk {

char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code of a Unicode character, or -1 when it has none.
int UnicodeToCp437(char32_t character);
std::string Cp437ToUtf8(std::string_view cp437_text);
// Characters without a CP437 code become "?".
std::string Utf8ToCp437(std::string_view utf8_text);

// What NextUtf8 gives for a byte that does not start a valid UTF-8 sequence.
inline constexpr char32_t kInvalidUtf8 = U'\uFFFD';
// Decodes the character at `pos` and moves `pos` past it; false at the end of the text. A byte
// that does not start a valid sequence gives kInvalidUtf8 and moves `pos` by one byte.
bool NextUtf8(std::string_view text, std::size_t& pos, char32_t& character);

}  // namespace brmk
