#pragma once
// Microsoft Binary Format doubles, the 8-byte reals of the byte counters in USERS records.
// Byte 7 is the exponent e (0 means the value 0), bit 7 of byte 6 the sign, and the other 55
// bits of bytes 0-6 (little-endian) the mantissa m below an implied leading 1:
// value = (1 + m / 2^55) * 2^(e - 129).

#include <cstdint>

namespace brmk {

inline constexpr int kMbfBytes = 8;

// The IEEE double of the 8 MBF bytes at `mbf`: exponent e + 894, the sign to bit 63, the
// mantissa shifted right by 3 bits (its lowest 3 bits are dropped).
double MbfToDouble(const std::uint8_t* mbf);

// Writes `value` as 8 MBF bytes at `mbf`. The 52-bit IEEE mantissa fits the 55-bit one
// exactly. A value below the MBF range (magnitude under 2^-128, zero, subnormals) and NaN
// become 0; a value beyond it (magnitude 2^127 or more, infinities) becomes the largest MBF
// value of its sign.
void DoubleToMbf(double value, std::uint8_t* mbf);

}  // namespace brmk
