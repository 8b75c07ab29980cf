// The radix sort of sort entries by rank: one counting pass per byte of the rank, least
// significant first, passing over the bytes that all ranks share.

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "common/file_sort_order.h"

namespace brmk {

namespace {

constexpr int kDigitBits = 8;
constexpr int kDigitValues = 1 << kDigitBits;
constexpr int kRankDigits = 64 / kDigitBits;

int Digit(std::uint64_t rank, int digit) {
  return static_cast<int>(rank >> (digit * kDigitBits)) & (kDigitValues - 1);
}

}  // namespace

void SortByRank(std::span<SortEntry> entries, std::vector<SortEntry>& spare) {
  if (entries.size() < 2) {
    return;
  }
  std::array<std::array<std::size_t, kDigitValues>, kRankDigits> counts{};
  for (const SortEntry& entry : entries) {
    for (int digit = 0; digit < kRankDigits; ++digit) {
      ++counts[digit][Digit(entry.rank, digit)];
    }
  }
  if (spare.size() < entries.size()) {
    spare.resize(entries.size());
  }
  std::span<SortEntry> from = entries;
  std::span<SortEntry> to = std::span(spare).first(entries.size());
  for (int digit = 0; digit < kRankDigits; ++digit) {
    std::array<std::size_t, kDigitValues>& places = counts[digit];
    if (places[Digit(from.front().rank, digit)] == entries.size()) {
      continue;
    }
    std::size_t place = 0;
    for (std::size_t& count : places) {
      place += std::exchange(count, place);
    }
    for (const SortEntry& entry : from) {
      to[places[Digit(entry.rank, digit)]++] = entry;
    }
    std::swap(from, to);
  }
  if (from.data() != entries.data()) {
    std::copy(from.begin(), from.end(), entries.begin());
  }
}

}  // namespace brmk
