// The command line and the conference tokens of "/SORT".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bkfiler/sort/sort_tokens.h"
#include "bkfiler/start/command_line.h"

namespace brmk::bkfiler {
namespace {

TEST(ParseCommandLine, TakesTheSigAndTheBatchSwitches) {
  const struct {
    const char* tail;
    int sig;
    const char* rest;
    bool list, sort;
  } cases[] = {
      {"sig:12 /sort 3", 12, "/SORT 3", false, true},
      {"SIG:5", 5, "", false, false},
      {"", 0, "", false, false},
      {"/SORT 1-5,9", 0, "/SORT 1-5,9", false, true},
      {"SIG:2 /LIST FILES.TXT 1-10", 2, "/LIST FILES.TXT 1-10", true, false},
      {"/list x /sort 1", 0, "/LIST X /SORT 1", true, false},  // /LIST wins
      {"XX SIG:7 /SORT 1", 7, "/SORT 1", false, true},         // text in front is dropped
      {"SIG:3/SORT 1", 3, "1", false, false},  // the tail starts after the first blank
  };
  for (const auto& c : cases) {
    const FilerCommandLine line = ParseCommandLine(c.tail);
    EXPECT_EQ(line.sig_number, c.sig) << c.tail;
    EXPECT_EQ(line.tail, c.rest) << c.tail;
    EXPECT_EQ(line.list, c.list) << c.tail;
    EXPECT_EQ(line.sort, c.sort) << c.tail;
  }
}

TEST(SortConferenceRanges, ReadsNumbersAndRangesAfterTheKeyword) {
  using Ranges = std::vector<std::pair<int, int>>;
  const struct {
    const char* tail;
    Ranges ranges;
  } cases[] = {
      {"/SORT 3", {{3, 3}}},
      {"/SORT 1-5,9", {{1, 5}, {9, 9}}},
      {"/SORT 1-5;9 12", {{1, 5}, {9, 9}, {12, 12}}},
      {"/SORT  2, 4", {{2, 2}, {4, 4}}},  // runs of separators count as one
      {"/SORT", {}},
      {"/SORT3", {{3, 3}}},
      {"/SORT 7-2", {{7, 2}}},
      {"/SORT X", {{0, 0}}},
  };
  for (const auto& c : cases) {
    Ranges ranges;
    for (const ConferenceRange& range : SortConferenceRanges(c.tail)) {
      ranges.emplace_back(range.first, range.last);
    }
    EXPECT_EQ(ranges, c.ranges) << c.tail;
  }
}

}  // namespace
}  // namespace brmk::bkfiler
