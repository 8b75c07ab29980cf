/*
 * Converts 8-byte MBF reals to IEEE doubles and back by moving sign, exponent and mantissa as
 * bits, without arithmetic on the value. Both formats imply a leading 1, so only the exponent bias
 * and the mantissa width differ.
 */
#include "brmksm/records/mbf.h"

#include <cstring>

namespace brmk {

namespace {

// MBF scales by 2^(e - 129) and IEEE by 2^(E - 1023), so E = e + 894; the value 1 has e = 129 and
// E = 1023.
constexpr int kExponentShift = 894;  // IEEE biased exponent minus MBF exponent
constexpr std::uint64_t kIeeeFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kMbfMantissaMask = (std::uint64_t{1} << 55) - 1;
constexpr int kIeeeSmallest = 1 + kExponentShift;   // MBF exponent 1
constexpr int kIeeeLargest = 255 + kExponentShift;  // MBF exponent 255

// `mantissa` must stay below 2^55, since bit 7 of byte 6 belongs to the sign.
void PutMbf(std::uint8_t* mbf, bool negative, int exponent, std::uint64_t mantissa) {
  for (int i = 0; i < 7; ++i) {
    mbf[i] = static_cast<std::uint8_t>((mantissa >> (8 * i)) & 0xFF);
  }
  if (negative) {
    mbf[6] |= 0x80;
  }
  mbf[7] = static_cast<std::uint8_t>(exponent);
}

}  // namespace

double MbfToDouble(const std::uint8_t* mbf) {
  const int exponent = mbf[7];
  if (exponent == 0) {
    return 0.0;
  }
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 7; ++i) {
    mantissa |= static_cast<std::uint64_t>(mbf[i]) << (8 * i);
  }
  const bool negative = (mantissa >> 55) != 0;
  mantissa &= kMbfMantissaMask;
  const std::uint64_t bits = (static_cast<std::uint64_t>(negative) << 63) |
                             (static_cast<std::uint64_t>(exponent + kExponentShift) << 52) |
                             (mantissa >> 3);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void DoubleToMbf(double value, std::uint8_t* mbf) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & kIeeeFractionMask;
  const bool is_nan = exponent == 0x7FF && fraction != 0;
  // NaN has to be caught here: its exponent 0x7FF would otherwise pass the next test and become
  // the largest value.
  if (is_nan || exponent < kIeeeSmallest) {
    PutMbf(mbf, false, 0, 0);
  } else if (exponent > kIeeeLargest) {
    PutMbf(mbf, negative, 255, kMbfMantissaMask);
  } else {
    PutMbf(mbf, negative, exponent - kExponentShift, fraction << 3);
  }
}

}  // namespace brmk
