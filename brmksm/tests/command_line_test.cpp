/*
 * Checks the steps that turn the command line into work: classifying the tail as batch options,
 * editors only or a start directory, splitting an option string into tokens, and reading a token
 * as a keyword with its sort numbers. The parser passes on sort keys such as 11 or -2 as they are;
 * BatchMode is what refuses a key outside its range.
 */
#include "brmksm/program/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brmk::brmksm {
namespace {

TEST(CommandLine, ClassifiesTheTail) {
  const struct {
    std::string tail;
    bool batch, editors_only;
    std::string start_directory, option_string;
  } cases[] = {
      {"", false, false, "", ""},
      {" \t ", false, false, "", ""},
      {"E", false, true, "", ""},
      {"e", false, true, "", ""},
      {"  e", false, true, "", ""},
      {"EE", false, false, "EE", ""},
      {"/pack/index", true, false, "", "/PACK/INDEX"},
      {"\t/SORT01 1", true, false, "", "/SORT01 1"},
      {"c:\\brmk\\node1\\", false, false, "C:\\BRMK\\NODE1", ""},
      {"C:\\BRMK\\NODE1", false, false, "C:\\BRMK\\NODE1", ""},
      {"C:\\", false, false, "C:", ""},
      {"C:\\BRMK\\\\", false, false, "C:\\BRMK\\", ""},
  };
  for (const auto& c : cases) {
    const CommandLine line = ClassifyCommandLine(c.tail);
    EXPECT_EQ(line.batch_mode, c.batch) << '"' << c.tail << '"';
    EXPECT_EQ(line.editors_only, c.editors_only) << '"' << c.tail << '"';
    EXPECT_EQ(line.start_directory, c.start_directory) << '"' << c.tail << '"';
    EXPECT_EQ(line.option_string, c.option_string) << '"' << c.tail << '"';
  }
}

// The caller gives the count because Next returns an empty string both for an empty token and
// after the end.
std::vector<std::string> Tokens(const std::string& options, int count) {
  OptionTokens tokens(options);
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    result.push_back(tokens.Next());
  }
  return result;
}

TEST(OptionTokens, SplitAtSlashesAfterSkippingBlanksTabsAndNuls) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Tokens("/PACK//INDEX", 5), (V{"", "PACK", "", "INDEX", ""}));
  EXPECT_EQ(Tokens("//PACK", 4), (V{"", "", "PACK", ""}));
  EXPECT_EQ(Tokens("/", 3), (V{"", "", ""}));
  // The length is given because the string holds a NUL, where the plain constructor would stop.
  // Blanks are skipped only in front of a token, so "PACK " keeps its own.
  EXPECT_EQ(Tokens(std::string("/ \tPACK / \0INDEX", 16), 4), (V{"", "PACK ", "INDEX", ""}));
  EXPECT_EQ(Tokens("/SORT01 1", 3), (V{"", "SORT01 1", ""}));
}

TEST(BatchTokens, AreKnownByTheirFirstFourCharacters) {
  // The rows fit a sort key read from the fifth character and an order flag read from the seventh:
  // SORT011 gives 11 and 1, but in SORT10,1 the seventh is a comma and the flag is 0.
  const struct {
    std::string token;
    BatchKeyword keyword;
    int sort_key, order_flag;
  } cases[] = {
      {"PACK", BatchKeyword::kPack, 0, 0},      {"PACKING", BatchKeyword::kPack, 0, 0},
      {"INDEX", BatchKeyword::kIndex, 0, 0},    {"INDE", BatchKeyword::kIndex, 0, 0},
      {"IND", BatchKeyword::kNone, 0, 0},       {"PAC", BatchKeyword::kNone, 0, 0},
      {"HELLO", BatchKeyword::kNone, 0, 0},     {"SORT011", BatchKeyword::kSort, 11, 1},
      {"SORT3,1", BatchKeyword::kSort, 3, 1},   {"SORT3", BatchKeyword::kSort, 3, 0},
      {"SORT01 1", BatchKeyword::kSort, 1, 1},  {"SORT", BatchKeyword::kSort, 0, 0},
      {"SORT10,1", BatchKeyword::kSort, 10, 0}, {"SORT101", BatchKeyword::kSort, 101, 1},
      {"SORT-2", BatchKeyword::kSort, -2, 0},
  };
  for (const auto& c : cases) {
    const BatchCommand command = ParseBatchToken(c.token);
    EXPECT_EQ(command.keyword, c.keyword) << c.token;
    EXPECT_EQ(command.sort_key, c.sort_key) << c.token;
    EXPECT_EQ(command.order_flag, c.order_flag) << c.token;
  }
}

}  // namespace
}  // namespace brmk::brmksm
