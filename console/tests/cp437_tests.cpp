// The CP437 glyph table and the key-code helpers.
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/keys.h"

namespace brmk {
namespace {

// A full round trip proves that no two codes from 1 to 255 share a glyph, because a shared one
// could map back to only one of them.
TEST(Cp437, EveryCodeHasItsOwnGlyph) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
  }
  // Code 0 shows as a space, and a space maps back to 32, so code 0 has no round trip and the loop
  // starts at 1. A character without a CP437 code gives -1.
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(UnicodeToCp437(U' '), 32);
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
}

// Pins single entries, since the round trip alone would still pass if two glyphs were swapped in
// the table.
TEST(Cp437, KnownGlyphs) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const std::vector<Case> cases = {
      {1, U'☺'},   {2, U'☻'},   {7, U'•'},   {9, U'○'},   {13, U'♪'},  {16, U'►'},
      {24, U'↑'},  {27, U'←'},  {31, U'▼'},  {127, U'⌂'}, {128, U'Ç'}, {158, U'₧'},
      {176, U'░'}, {179, U'│'}, {196, U'─'}, {201, U'╔'}, {205, U'═'}, {219, U'█'},
      {225, U'ß'}, {230, U'µ'}, {249, U'∙'}, {250, U'·'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
  }
}

TEST(Cp437, Utf8Conversions) {
  EXPECT_EQ(Cp437ToUtf8("A\xC9\xCD\x01"), "A╔═☺");
  EXPECT_EQ(Utf8ToCp437("A╔═☺"), "A\xC9\xCD\x01");
  // The euro sign is three bytes in UTF-8 but one character, so it becomes one question mark;
  // bytes that form no character get one each.
  EXPECT_EQ(Utf8ToCp437("x€y"), "x?y");
  // An invalid byte, and a cut-off sequence whose bytes are each invalid alone.
  EXPECT_EQ(Utf8ToCp437("a\xFF"
                        "b\xE2\x95"),
            "a?b??");
}

TEST(Keys, AltLettersAndFunctionKeysFollowTheBiosScanCodes) {
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  // Runs parallel to `letters`, one run per keyboard row: Q to P are 16-25, A to L 30-38, Z to M
  // 44-50.
  const int scan_codes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                            33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(key::AltLetter(letters[i]), -scan_codes[i]) << letters[i];
    // Adding 32 gives the ASCII lower-case letter, which must have the same code.
    EXPECT_EQ(key::AltLetter(static_cast<char>(letters[i] + 32)), -scan_codes[i]);
  }
  EXPECT_EQ(key::AltLetter('1'), 0);
  EXPECT_EQ(key::AltLetter('A'), key::kAltA);
  EXPECT_EQ(key::AltLetter('P'), key::kAltP);
  const int named[] = {key::kF1, key::kF2, key::kF3, key::kF4, key::kF5,
                       key::kF6, key::kF7, key::kF8, key::kF9, key::kF10};
  for (int n = 1; n <= 10; ++n) {
    // F1 is -(58 + 1) = -59 and F10 is -68.
    EXPECT_EQ(key::FunctionKey(n), -(58 + n)) << n;
    EXPECT_EQ(key::FunctionKey(n), named[n - 1]) << n;
  }
  // The shifted sets follow each other in blocks of ten: Shift -84 to -93, Ctrl -94 to -103, Alt
  // -104 to -113.
  EXPECT_EQ(key::ShiftFunctionKey(1), -84);
  EXPECT_EQ(key::ShiftFunctionKey(10), -93);
  EXPECT_EQ(key::CtrlFunctionKey(1), -94);
  EXPECT_EQ(key::CtrlFunctionKey(10), -103);
  EXPECT_EQ(key::AltFunctionKey(1), -104);
  EXPECT_EQ(key::AltFunctionKey(10), -113);
  EXPECT_EQ(key::FunctionKey(0), 0);
  EXPECT_EQ(key::FunctionKey(11), 0);
}

}  // namespace
}  // namespace brmk
