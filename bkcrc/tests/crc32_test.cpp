#include "bkcrc/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace brmk::bkcrc {
namespace {

TEST(Crc32Test, CheckValueAndEmptyBuffer) {
  EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc32("", 0), 0u);
  const std::string blanks(128, ' ');
  EXPECT_EQ(Crc32(blanks.data(), blanks.size()),
            crc32(0, reinterpret_cast<const Bytef*>(blanks.data()), 128));
}

// zlib's implementation serves as the independent reference over every length a message body
// can have and a few others, with random contents.
TEST(Crc32Test, MatchesAnIndependentImplementation) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> data(20000);
  for (auto& byte : data) {
    byte = static_cast<std::uint8_t>(random());
  }
  for (std::size_t length :
       {1u, 3u, 15u, 16u, 17u, 63u, 64u, 65u, 128u, 255u, 256u, 1000u, 4096u, 19968u, 20000u}) {
    for (std::size_t start : {0u, 1u, 5u}) {
      if (start + length > data.size()) {
        continue;
      }
      const auto expected =
          static_cast<std::uint32_t>(crc32(0, data.data() + start, static_cast<uInt>(length)));
      EXPECT_EQ(Crc32(data.data() + start, length), expected)
          << "length " << length << " at " << start;
    }
  }
}

}  // namespace
}  // namespace brmk::bkcrc
