/*
 * Checks the built-in prompt table from several sides: which records are hidden or
 * right-justified, the limits that rows keep, selected texts byte for byte, the character set, and
 * a checksum over the whole table. The narrower tests name the record at fault, while the checksum
 * only tells that something differs. Record numbers run from 1 to kPromptRecordCount. The last
 * test covers PromptTable, whose maximum lengths can change during a run while the built-in rows
 * stay as they are.
 */
#include "mkbktext/prompt_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace brmk::mkbktext {
namespace {

// Both ends of a range belong to it, so {39, 39} is one record and {131, 133} is three.
// Overlapping ranges merge silently in the set.
std::set<int> Expand(const std::vector<std::pair<int, int>>& ranges) {
  std::set<int> records;
  for (auto [first, last] : ranges) {
    for (int n = first; n <= last; ++n) {
      records.insert(n);
    }
  }
  return records;
}

const std::set<int> kHidden =
    Expand({{39, 39},   {48, 48},   {66, 67},   {74, 74},   {88, 88},   {113, 113}, {131, 133},
            {141, 141}, {213, 213}, {215, 217}, {220, 220}, {251, 252}, {254, 255}, {264, 266},
            {315, 315}, {342, 343}, {356, 356}, {385, 388}, {396, 397}, {402, 402}, {491, 491},
            {502, 502}, {513, 514}, {533, 534}, {569, 569}, {571, 572}, {580, 580}, {585, 585}});
// A record may be in both lists: 255, 264 and 385 to 388 are hidden as well as right-justified.
const std::set<int> kRight = Expand(
    {{29, 29},   {43, 43},   {47, 47},   {58, 60},   {87, 87},   {185, 185}, {214, 214}, {241, 241},
     {245, 247}, {255, 261}, {264, 264}, {293, 293}, {314, 314}, {332, 340}, {345, 346}, {349, 349},
     {366, 366}, {368, 368}, {371, 371}, {377, 378}, {385, 388}, {432, 432}, {477, 479}});

TEST(PromptTable, HiddenAndRightJustifiedRecordsAreTheListedOnes) {
  // The sizes guard the lists themselves: a mistyped range that overlaps another or has its ends
  // swapped changes the count.
  ASSERT_EQ(kHidden.size(), 45u);
  ASSERT_EQ(kRight.size(), 48u);
  for (int n = 1; n <= kPromptRecordCount; ++n) {
    EXPECT_EQ(IsHidden(n), kHidden.count(n) == 1) << "record " << n;
    EXPECT_EQ(IsRightJustified(n), kRight.count(n) == 1) << "record " << n;
  }
}

TEST(PromptTable, EveryRowKeepsTheTableRules) {
  for (int n = 1; n <= kPromptRecordCount; ++n) {
    const PromptDefault& row = BuiltInPrompt(n);
    EXPECT_GE(row.max_length_chars, 10) << "record " << n;
    EXPECT_LE(row.max_length_chars, 80) << "record " << n;
    // One less than the 80-column limit on the maximum length, and small enough for the checksum
    // test to store the length in one byte without loss.
    EXPECT_LE(row.text.size(), 79u) << "record " << n;
    if (!row.text.empty()) {
      EXPECT_NE(row.text.back(), ' ') << "record " << n;
    }
  }
}

TEST(PromptTable, OnlyRecords229And355ShownByTheEditorAreLongerThanTheirMaximum) {
  std::set<int> longer;
  for (int n = 1; n <= kPromptRecordCount; ++n) {
    // Hidden records are left out, so this test says nothing about how their texts compare with
    // their maximum.
    if (!IsHidden(n) &&
        DefaultText(n).size() > static_cast<std::size_t>(BuiltInPrompt(n).max_length_chars)) {
      longer.insert(n);
    }
  }
  EXPECT_EQ(longer, (std::set<int>{229, 355}));
  EXPECT_EQ(DefaultText(229).size(), 77u);
  EXPECT_EQ(BuiltInPrompt(229).max_length_chars, 65);
  EXPECT_EQ(DefaultText(355).size(), 46u);
  EXPECT_EQ(BuiltInPrompt(355).max_length_chars, 45);
}

TEST(PromptTable, SpecialCharactersAreSingleBytes) {
  struct Case {
    int record;
    int max_length;
    std::string text;
  };
  // Control characters and line-drawing glyphs are written as escapes, so each counts as one byte.
  // Record 86 is one bracket, 45 glyphs and two closing characters, 48 in all, exactly its
  // maximum.
  const Case cases[] = {
      {1, 34, "Screen Cleared to Prevent Burn-in"},
      {4, 70, "\fSorry, @BPS@ baud callers are not permitted at this time."},
      {8, 70, "\x1b[0;1;5;32;40mANSI Support\x1b[m has been detected!"},
      {18, 26, " 30 Seconds Until Logoff!\a"},
      {39, 70, ""},
      {43, 36, "  Enter your VOICE Telephone Number?"},
      {61, 70, "Press \"G\" to logoff immediately or press \x11\xc4\xd9 [ENTER] to abort logoff!"},
      {86, 48, "[" + std::string(45, '\xc4') + "-]"},
      {87, 10, "Describe `"},
      {500, 50, "Is your name \"@OPTEXT@\" (Y/N)?"},
      {513, 80, "\x1b[H\x1b[1;32;44m\x1b[K"},
      {614, 75, "Please state your reason for chatting with the System Operator:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuiltInPrompt(c.record).max_length_chars, c.max_length) << "record " << c.record;
    EXPECT_EQ(DefaultText(c.record), c.text) << "record " << c.record;
  }
  // The bell at the end counts too: 25 visible characters and blanks plus one make 26.
  EXPECT_EQ(DefaultText(18).size(), 26u);
}

TEST(PromptTable, GlyphsAreTheirCodePage437Bytes) {
  // Every byte of every default is printable ASCII, one of the three control characters, or
  // one of the ten glyphs the table uses; and each glyph does occur.
  const std::set<std::uint8_t> glyphs = {17, 24, 25, 191, 192, 196, 205, 217, 218, 254};
  std::set<std::uint8_t> seen;
  for (int n = 1; n <= kPromptRecordCount; ++n) {
    for (char ch : DefaultText(n)) {
      // char may be signed, in which case a glyph such as 0xC4 would be negative and fail the
      // range and set comparisons.
      auto byte = static_cast<std::uint8_t>(ch);
      bool plain = (byte >= 32 && byte < 127) || byte == 7 || byte == 12 || byte == 27;
      EXPECT_TRUE(plain || glyphs.count(byte) == 1) << "record " << n << " byte " << int{byte};
      if (glyphs.count(byte) == 1) {
        seen.insert(byte);
      }
    }
  }
  EXPECT_EQ(seen, glyphs);
}

TEST(PromptTable, WholeTableMatchesItsChecksum) {
  // FNV-1a over (maximum length, justification, hidden, text length, text) of every row,
  // computed from the published table by an independent converter. Any changed byte, row or
  // column shows here.
  std::uint64_t hash = 0xcbf29ce484222325u;
  // The exclusive-or comes before the multiplication, as FNV-1a requires; the other order gives a
  // different hash. The product wraps modulo 2^64, which is well defined for unsigned numbers.
  auto add = [&hash](std::uint8_t byte) {
    hash ^= byte;
    hash *= 0x100000001b3u;
  };
  for (int n = 1; n <= kPromptRecordCount; ++n) {
    const PromptDefault& row = BuiltInPrompt(n);
    add(static_cast<std::uint8_t>(row.max_length_chars));
    // The enumerator's numeric value enters the hash, so renumbering the justification enum
    // changes the result even if no row does.
    add(static_cast<std::uint8_t>(row.justify));
    add(row.hidden ? 1 : 0);
    // Hashing the length before the text marks where each row ends, so a character moved from one
    // row to the next does not go unnoticed.
    add(static_cast<std::uint8_t>(row.text.size()));
    for (char ch : row.text) {
      add(static_cast<std::uint8_t>(ch));
    }
  }
  EXPECT_EQ(hash, 0x6822e2b59ab469a6u);
}

TEST(PromptTable, RunTableStartsFromTheBuiltInLengthsAndCanChangeThem) {
  PromptTable table;
  for (int n = 1; n <= kPromptRecordCount; ++n) {
    EXPECT_EQ(table.MaxLength(n), BuiltInPrompt(n).max_length_chars) << "record " << n;
  }
  table.SetMaxLength(255, 80);
  EXPECT_EQ(table.MaxLength(255), 80);
  EXPECT_EQ(BuiltInPrompt(255).max_length_chars, 55);
  // A fresh table starts from 55 again, so a change belongs to one PromptTable object and is not
  // shared.
  EXPECT_EQ(PromptTable().MaxLength(255), 55);
}

}  // namespace
}  // namespace brmk::mkbktext
