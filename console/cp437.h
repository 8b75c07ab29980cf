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

}  // namespace brmk
