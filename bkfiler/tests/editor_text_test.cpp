// The text rules of the DIR file editor, as pure functions: row edits and words, the fields of
// the file line, justify, the case keys, the moving keys and the kinds of files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bkfiler/edit/entry_navigation.h"
#include "bkfiler/edit/file_line_fields.h"
#include "bkfiler/edit/justify.h"
#include "bkfiler/edit/row_text.h"
#include "bkfiler/edit/text_case.h"
#include "bkfiler/fileops/archive_kind.h"
#include "common/text.h"
#include "console/keys.h"

namespace brmk::bkfiler {
namespace {

std::string Row(std::string_view text) {
  return FittedText(text, 80);
}

TEST(RowText, InsertAndDeleteStopAtColumn79) {
  std::string row = Row(std::string(78, 'a') + "z");
  InsertCharacter(row, 1, 'X', 79);
  EXPECT_EQ(row.substr(0, 2), "Xa");
  EXPECT_EQ(row[78], 'a');  // the "z" of column 79 went past it
  EXPECT_EQ(row[79], ' ');  // column 80 is never written
  row = Row("abcdef");
  DeleteCharacters(row, 2, 3, 79);
  EXPECT_EQ(row, Row("aef"));
  row = Row("NAME.ZIP    rest");
  DeleteCharacters(row, 1, 1, 12);  // within a field of the file line
  EXPECT_EQ(row, Row("AME.ZIP     rest"));
  row = Row("abc");
  InsertBlanks(row, 2, 3, 79);
  EXPECT_EQ(row, Row("a   bc"));
}

TEST(RowText, WordsAndEnds) {
  // Byte 250 separates words as a blank does.
  const std::string row = Row("one two\xFAthree   four");
  struct Case {
    int column, next, previous;
  };
  const Case cases[] = {{1, 5, 0},   {2, 5, 1},  {5, 9, 1},  {9, 17, 5},
                        {12, 17, 9}, {17, 0, 9}, {20, 0, 17}};
  for (const Case& c : cases) {
    EXPECT_EQ(NextWordStart(row, c.column), c.next) << c.column;
    EXPECT_EQ(PreviousWordStart(row, c.column), c.previous) << c.column;
  }
  EXPECT_EQ(EndColumn(row), 21);
  EXPECT_EQ(EndColumn(Row("")), 2);
  EXPECT_TRUE(IsBlankRow(Row("")));
}

TEST(FileLineFields, AcceptanceEndsAndTabs) {
  struct Case {
    int column;
    char typed;
    bool taken;
    char written;
  };
  const Case cases[] = {{1, 'a', true, 'A'},  {12, '$', true, '$'}, {13, ' ', true, ' '},
                        {15, '7', true, '7'}, {15, 'x', false, 0},  {24, '1', true, '1'},
                        {24, '-', false, 0},  {26, '-', true, '-'}, {26, '1', false, 0},
                        {29, '-', true, '-'}, {32, 'q', true, 'Q'}, {33, '|', true, '|'}};
  for (const Case& c : cases) {
    char typed = c.typed;
    EXPECT_EQ(TakeFileLineCharacter(c.column, typed), c.taken) << c.column << " " << c.typed;
    if (c.taken) {
      EXPECT_EQ(typed, c.written) << c.column;
    }
  }
  const std::pair<int, int> ends[] = {{1, 12},  {12, 12}, {13, 21}, {21, 21},
                                      {22, 31}, {31, 31}, {32, 79}, {40, 79}};
  for (const auto& [column, end] : ends) {
    EXPECT_EQ(FieldEnd(column), end) << column;
  }
  const std::pair<int, int> tabs[] = {{1, 15},  {13, 15}, {14, 24}, {23, 24},
                                      {24, 34}, {32, 34}, {33, 1},  {70, 1}};
  for (const auto& [from, to] : tabs) {
    EXPECT_EQ(NextFieldColumn(from), to) << from;
  }
}

TEST(Justify, PadsTheGapsFromTheSecondOneOn) {
  const std::pair<std::string, std::string> cases[] = {
      // 6 words, 5 gaps, 38 characters: 8 blanks more, from the second gap on and round.
      {"alpha bravo charlie delta echo foxtrot", "alpha  bravo   charlie   delta   echo  foxtrot"},
      {"two words", "two" + std::string(38, ' ') + "words"},
      {"single", "single"},
  };
  for (const auto& [line, padded] : cases) {
    EXPECT_EQ(PaddedLine(line), padded) << line;
    if (line.find(' ') != std::string::npos) {
      EXPECT_EQ(PaddedLine(line).size(), 46u) << line;
    }
  }
}

// The 15 description rows of an entry: continuation lines of `texts`, then blank rows.
std::vector<std::string> DescriptionRows(const std::vector<std::string>& texts) {
  std::vector<std::string> rows;
  rows.reserve(15);
  for (const std::string& text : texts) {
    rows.push_back(Row(std::string(31, ' ') + "| " + text));
  }
  rows.resize(15, Row(""));
  return rows;
}

TEST(Justify, BreaksJoinsAndCutsAtRow22) {
  const std::optional<std::vector<std::string>> lines =
      JustifiedLines(DescriptionRows({"A short", "description   over", "rows."}));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, std::vector<std::string>{"A short description over rows."});
  // A last line longer than 34 characters is padded as well.
  const std::optional<std::vector<std::string>> longer =
      JustifiedLines(DescriptionRows({"A somewhat longer description", "over rows."}));
  ASSERT_TRUE(longer.has_value());
  EXPECT_EQ(*longer, std::vector<std::string>{"A  somewhat   longer  description  over  rows."});

  // 105 words of five letters: far more than 15 rows hold.
  const std::vector<std::string> texts(15, "wordy wordy wordy wordy wordy wordy wordy");
  const std::optional<std::vector<std::string>> cut = JustifiedLines(DescriptionRows(texts));
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->size(), 15u);
  for (const std::string& line : *cut) {
    EXPECT_EQ(line.size(), 46u) << line;
  }
  // A row written from column 1 is no continuation line: nothing is justified.
  std::vector<std::string> typed_from_column_1 = DescriptionRows({"fine"});
  typed_from_column_1[1] = Row("This row was typed from column one and is longer than 48 chars");
  EXPECT_FALSE(JustifiedLines(typed_from_column_1).has_value());
}

TEST(TextCase, ProperCaseAndToggle) {
  EXPECT_EQ(ProperCase("the quick  brown fox's 2nd-try"), "The Quick  Brown Fox's 2nd-try");
  // A capital among the first 30 columns lowers every capital; otherwise all are raised.
  EXPECT_EQ(ToggledCase("A Mixed text WITH caps"), "a mixed text with caps");
  EXPECT_EQ(ToggledCase("all lower case text"), "ALL LOWER CASE TEXT");
  EXPECT_EQ(ToggledCase(std::string(30, 'x') + "CAPS"), std::string(30, 'X') + "CAPS");
}

TEST(EntryNavigation, WrapsAsTheKeysSay) {
  struct Case {
    int key, current, count, expected;
  };
  const Case cases[] = {
      {key::kPgUp, 1, 30, 30},     {key::kPgDn, 30, 30, 1},     {key::kPgDn, 1, 1, 1},
      {key::kPgUp, 1, 1, 1},       {key::kCtrlPgDn, 15, 30, 1}, {key::kCtrlPgDn, 10, 30, 30},
      {key::kCtrlPgUp, 5, 30, 30}, {key::kCtrlPgUp, 25, 30, 5}, {key::kAltT, 7, 30, 1},
      {key::kAltB, 7, 30, 30},     {key::kPgDn, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryAfterKey(c.key, c.current, c.count), c.expected)
        << c.key << " from " << c.current << " of " << c.count;
  }
}

TEST(ArchiveKind, FromTheFirst60Bytes) {
  const std::pair<std::string, FileKind> cases[] = {
      {"PK\x03\x04rest", FileKind::kZip},
      {std::string(20, 'x') + "PKWARE", FileKind::kZip},
      {"\x60\xEA\x28\x00", FileKind::kArj},
      {"...RJSX", FileKind::kArj},
      {"\x1f\x8c-lh0-", FileKind::kLha},
      {std::string(10, ' ') + "LHARC", FileKind::kLha},
      {"GIF89a", FileKind::kGif},
      {"GIF7", FileKind::kOther},
      {"", FileKind::kOther},
      {"P", FileKind::kOther},
      {std::string(60, ' ') + "PKWARE", FileKind::kOther},  // beyond the 60 bytes
  };
  for (const auto& [bytes, kind] : cases) {
    EXPECT_EQ(KindOfBytes(bytes), kind) << bytes;
  }
}

}  // namespace
}  // namespace brmk::bkfiler
