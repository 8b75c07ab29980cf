/*
 * Holds the built-in rows as a compile-time array, so a generated list with the wrong record
 * count, number of hidden or right-aligned rows, or out-of-range lengths stops the build. Lookups
 * read the rows directly; a PromptTable starts as a copy of the maximum lengths alone.
 */
#include "mkbktext/prompt_table.h"

#include <iterator>

namespace brmk::mkbktext {
namespace {

// Records 1 to 614 in order, generated from prompt_defaults.txt.
constexpr PromptDefault kPromptDefaults[] = {
#include "prompt_defaults.inc"
};
static_assert(std::size(kPromptDefaults) == kPromptRecordCount);

constexpr int CountRows(bool (*test)(const PromptDefault&)) {
  int count = 0;
  for (const PromptDefault& row : kPromptDefaults) {
    if (test(row)) {
      ++count;
    }
  }
  return count;
}
static_assert(CountRows([](const PromptDefault& row) { return row.hidden; }) == 45);
static_assert(CountRows([](const PromptDefault& row) { return row.justify == 'R'; }) == 48);
static_assert(CountRows([](const PromptDefault& row) {
                return row.max_length_chars < 10 || row.max_length_chars > 80 ||
                       row.text.size() > kPromptRecordBytes;
              }) == 0);

}  // namespace

// The index is not range-checked: record 1 is element 0, record 614 element 613.
const PromptDefault& BuiltInPrompt(int record_number) {
  return kPromptDefaults[record_number - 1];
}

PromptTable::PromptTable() {
  for (int n = 1; n <= kPromptRecordCount; ++n) {
    max_length_chars_[n - 1] = kPromptDefaults[n - 1].max_length_chars;
  }
}

}  // namespace brmk::mkbktext
