/*
 * Checks the text and number helpers against fixed expected values: reading a leading integer,
 * fitting text into fixed-width fields and back, trimming, upper case, digit grouping and
 * little-endian storage. The tests share no state, and several write a value and then look at the
 * raw bytes as well as the value read back.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace brmk {
namespace {

// Blanks and one sign may come before the digits, but the sign must touch them: "- 5" and "+-5"
// give 0. Values out of range stop at the nearest 32-bit limit instead of wrapping.
TEST(IntegerValue, ReadsLeadingDigits) {
  struct Row {
    const char* text;
    std::int32_t value;
  };
  const Row rows[] = {
      {"42", 42},
      {"   42", 42},
      {"\t 7", 7},
      {"+15", 15},
      {"-15", -15},
      {"  -0012abc", -12},
      {"12 34", 12},
      {"3.9", 3},
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"-", 0},
      {"- 5", 0},
      {"+-5", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IntegerValue(row.text), row.value) << row.text;
  }
}

TEST(Fields, AreCutPaddedAndStripped) {
  std::uint8_t field[8];
  PutField(field, 8, "JOHN");
  // The field has no closing NUL, so its length must be given.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 8), "JOHN    ");
  EXPECT_EQ(FieldText(field, 8), "JOHN");
  PutField(field, 8, "A LONGER NAME");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 8), "A LONGER");

  const std::uint8_t padded[8] = {'A', ' ', 'B', ' ', 0, ' ', 0, 0};
  EXPECT_EQ(FieldText(padded, 8, true), "A B");
  // Without the flag only blanks are stripped from the end; the last byte here is a NUL, so all
  // eight bytes stay.
  EXPECT_EQ(FieldText(padded, 8), std::string("A B \0 \0\0", 8));
  const std::uint8_t cp437[3] = {0x81, 0xDB, ' '};
  EXPECT_EQ(FieldText(cp437, 3), "\x81\xDB");
  EXPECT_EQ(FieldText(padded, 0), "");
}

TEST(Text, TrimAndUpperCase) {
  EXPECT_EQ(TrimRight("NAME   "), "NAME");
  EXPECT_EQ(TrimRight("  NAME"), "  NAME");
  EXPECT_EQ(TrimRight("    "), "");
  EXPECT_EQ(ToUpperAscii("Brmk.Sm_1z"), "BRMK.SM_1Z");
  EXPECT_EQ(ToUpperAscii("\x81\x84"), "\x81\x84");  // CP437 letters are left alone
  EXPECT_EQ(FittedText("AB", 4), "AB  ");
  EXPECT_EQ(FittedText("ABCDEF", 4), "ABCD");
}

TEST(Text, GroupedNumbers) {
  // The sign does not count as a digit: -100 must not become "-,100".
  const std::pair<std::int64_t, const char*> rows[] = {
      {0, "0"},          {999, "999"},   {1000, "1,000"},
      {-1000, "-1,000"}, {-100, "-100"}, {123456789012, "123,456,789,012"},
  };
  for (const auto& [value, text] : rows) {
    EXPECT_EQ(GroupedNumber(value), text) << value;
  }
}

TEST(Numbers, AreLittleEndian) {
  std::uint8_t bytes[4];
  PutInt16(bytes, -2);
  EXPECT_EQ(bytes[0], 0xFE);
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(GetInt16(bytes), -2);
  EXPECT_EQ(GetUint16(bytes), 0xFFFE);
  PutInt32(bytes, 0x12345678);
  EXPECT_EQ(bytes[0], 0x78);
  EXPECT_EQ(bytes[3], 0x12);
  EXPECT_EQ(GetInt32(bytes), 0x12345678);
  PutInt32(bytes, -100000);
  EXPECT_EQ(GetInt32(bytes), -100000);
  PutSingle(bytes, 1.0F);
  // Reads the float's bytes as an integer to check the stored IEEE 754 pattern itself, which a
  // PutSingle and GetSingle round trip alone would not show.
  EXPECT_EQ(GetInt32(bytes), 0x3F800000);
  EXPECT_EQ(GetSingle(bytes), 1.0F);
}

}  // namespace
}  // namespace brmk
