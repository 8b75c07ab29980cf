// The radix sort of sort entries by rank: one counting pass per digit of the rank, least
// significant first, passing over the digits that all ranks share. Digits of 11 bits take six
// passes instead of eight, which pays where there are enough entries to outweigh the larger
// tables of counts.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "common/file_sort_order.h"

namespace brmk {

namespace {

// Entries from which the wider digits are used.
constexpr std::size_t kWideDigitsLeast = 4096;

template <int kDigitBits>
void SortByRankInDigits(std::span<SortEntry> entries, std::span<SortEntry> spare) {
  constexpr int kDigitValues = 1 << kDigitBits;
  constexpr int kRankDigits = (64 + kDigitBits - 1) / kDigitBits;
  const auto digit_of = [](std::uint64_t rank, int digit) {
    return static_cast<std::size_t>(rank >> (digit * kDigitBits)) & (kDigitValues - 1);
  };
  std::array<std::array<std::uint32_t, kDigitValues>, kRankDigits> counts{};
  for (const SortEntry& entry : entries) {
    for (int digit = 0; digit < kRankDigits; ++digit) {
      ++counts[digit][digit_of(entry.rank, digit)];
    }
  }
  std::span<SortEntry> from = entries;
  std::span<SortEntry> to = spare;
  for (int digit = 0; digit < kRankDigits; ++digit) {
    std::array<std::uint32_t, kDigitValues>& places = counts[digit];
    if (places[digit_of(from.front().rank, digit)] == entries.size()) {
      continue;
    }
    std::uint32_t place = 0;
    for (std::uint32_t& count : places) {
      place += std::exchange(count, place);
    }
    for (const SortEntry& entry : from) {
      to[places[digit_of(entry.rank, digit)]++] = entry;
    }
    std::swap(from, to);
  }
  if (from.data() != entries.data()) {
    std::copy(from.begin(), from.end(), entries.begin());
  }
}

}  // namespace

void SortByRank(std::span<SortEntry> entries, std::vector<SortEntry>& spare) {
  if (entries.size() < 2) {
    return;
  }
  if (spare.size() < entries.size()) {
    spare.resize(entries.size());
  }
  const std::span<SortEntry> room = std::span(spare).first(entries.size());
  if (entries.size() >= kWideDigitsLeast) {
    SortByRankInDigits<11>(entries, room);
  } else {
    SortByRankInDigits<8>(entries, room);
  }
}

}  // namespace brmk
