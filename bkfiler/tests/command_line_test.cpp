// The command line and the conference tokens of "/SORT".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bkfiler/sort/sort_tokens.h"
#include "bkfiler/start/command_line.h"

namespace brmk::bkfiler {
namespace {

TEST(ParseCommandLine, TakesTheSigAndTheBatchSwitches) {
  // `rest` is the tail in upper case, starting after the SIG word, and the switches are looked for
  // in that rest. This is why "SIG:3/SORT 1" sets no switch: without a blank, "/SORT" goes away
  // with the SIG word and only "1" is left.
  const struct {
    const char* tail;
    int sig;
    bool list, sort;
    const char* rest;
  } cases[] = {
      {"sig:12 /sort 3", 12, false, true, "/SORT 3"},
      {"SIG:5", 5, false, false, ""},
      {"", 0, false, false, ""},
      {"/SORT 1-5,9", 0, false, true, "/SORT 1-5,9"},
      {"SIG:2 /LIST FILES.TXT 1-10", 2, true, false, "/LIST FILES.TXT 1-10"},
      {"/list x /sort 1", 0, true, false, "/LIST X /SORT 1"},  // /LIST wins
      {"XX SIG:7 /SORT 1", 7, false, true, "/SORT 1"},         // text in front is dropped
      {"SIG:3/SORT 1", 3, false, false, "1"},  // the tail starts after the first blank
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
  // The ranges come back as typed: 7-2 is neither swapped nor dropped, so a caller has to cope
  // with first > last. A word that is no number reads as 0, which gives {0, 0}, while a bare
  // "/SORT" gives no range.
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
    // Copied into pairs, which can be compared and printed by the test without operators for
    // ConferenceRange.
    for (const ConferenceRange& range : SortConferenceRanges(c.tail)) {
      ranges.emplace_back(range.first, range.last);
    }
    EXPECT_EQ(ranges, c.ranges) << c.tail;
  }
}

}  // namespace
}  // namespace brmk::bkfiler
