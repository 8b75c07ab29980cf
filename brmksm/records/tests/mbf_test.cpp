/*
 * Checks the conversion between IEEE doubles and 8-byte MBF numbers. Exact encodings are compared
 * in both directions, then the cases where the formats differ: MBF has 55 mantissa bits against
 * 52, but a much smaller exponent range. The last test sends whole numbers through both
 * conversions.
 */
#include "brmksm/records/mbf.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace brmk {
namespace {

using Bytes = std::array<std::uint8_t, kMbfBytes>;

Bytes ToMbf(double value) {
  Bytes bytes{};
  DoubleToMbf(value, bytes.data());
  return bytes;
}

// (2 - 2^-52) * 2^126. It must stay above kEncodings, which uses it, because objects that need
// run-time initialisation are set up in order of definition.
const double kLargestMbf = std::ldexp(2.0 - std::ldexp(1.0, -52), 126);

// The last byte is the exponent plus 129, and the top bit of the byte before it is the sign. For
// example, 10 = 1.25 * 2^3 gives 0x84 and 0x20.
struct Encoding {
  double value;
  Bytes mbf;
};

// Values whose MBF encoding is exact both ways.
const Encoding kEncodings[] = {
    {0.0, {0, 0, 0, 0, 0, 0, 0x00, 0x00}},
    {1.0, {0, 0, 0, 0, 0, 0, 0x00, 0x81}},
    {-1.0, {0, 0, 0, 0, 0, 0, 0x80, 0x81}},
    {0.5, {0, 0, 0, 0, 0, 0, 0x00, 0x80}},
    {10.0, {0, 0, 0, 0, 0, 0, 0x20, 0x84}},
    {1e6, {0, 0, 0, 0, 0, 0x24, 0x74, 0x94}},
    {-1234567.0, {0, 0, 0, 0, 0x38, 0xB4, 0x96, 0x95}},
    // Smallest positive MBF value, 2^-128.
    {std::ldexp(1.0, -128), {0, 0, 0, 0, 0, 0, 0x00, 0x01}},
    // Largest MBF value an IEEE double reaches: 52 mantissa bits set, the low 3 clear.
    {kLargestMbf, {0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}},
    // A full 52-bit IEEE mantissa fills the top 52 bits of the 55.
    {2.0 - std::ldexp(1.0, -52), {0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x81}},
};

TEST(Mbf, KnownEncodingsBothWays) {
  for (const Encoding& e : kEncodings) {
    EXPECT_EQ(ToMbf(e.value), e.mbf) << e.value;
    EXPECT_EQ(MbfToDouble(e.mbf.data()), e.value) << e.value;
  }
}

TEST(Mbf, ReadingDropsTheLowThreeMantissaBits) {
  // All 55 mantissa bits set: 2 - 2^-55, which an IEEE double cannot hold.
  const Bytes full = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x81};
  // Rounding to the nearest double would give 2.0, so this proves the low bits are cut off.
  EXPECT_EQ(MbfToDouble(full.data()), 2.0 - std::ldexp(1.0, -52));
  const Bytes largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(MbfToDouble(largest.data()), -kLargestMbf);
}

TEST(Mbf, ExponentZeroIsZeroWhateverTheMantissa) {
  const Bytes junk = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x00};
  EXPECT_EQ(MbfToDouble(junk.data()), 0.0);
}

TEST(Mbf, ValuesBeyondTheRangeClampToTheLargestOfTheirSign) {
  // Clamping sets all 55 mantissa bits, so the low byte is 0xFF and not the 0xF8 of kLargestMbf.
  const Bytes largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF};
  const Bytes largest_negative = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {std::ldexp(1.0, 127), 1e300, std::numeric_limits<double>::max(), inf}) {
    EXPECT_EQ(ToMbf(v), largest) << v;
    EXPECT_EQ(ToMbf(-v), largest_negative) << -v;
  }
}

TEST(Mbf, ValuesBelowTheRangeAndNanBecomeZero) {
  const Bytes zero{};
  // 1.9 * 2^-129 lies just below the smallest MBF value, 2^-128, and still becomes zero instead of
  // being rounded up.
  for (double v : {std::ldexp(1.0, -129), std::ldexp(1.9, -129), 1e-300,
                   std::numeric_limits<double>::denorm_min(), -0.0,
                   std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(ToMbf(v), zero) << v;
    EXPECT_EQ(ToMbf(-v), zero) << -v;
  }
}

TEST(Mbf, ByteCountersSurviveTheRoundTrip) {
  // The last value is 2^53 - 1, which needs all 53 significant bits of a double.
  for (double v : {1.0, 399.0, 65536.0, 123456789.0, 4294967296.0, 9007199254740991.0}) {
    EXPECT_EQ(MbfToDouble(ToMbf(v).data()), v) << v;
    EXPECT_EQ(MbfToDouble(ToMbf(-v).data()), -v) << -v;
  }
}

}  // namespace
}  // namespace brmk
