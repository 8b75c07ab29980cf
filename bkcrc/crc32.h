#pragma once
// The CRC-32 of ISO 3309 / ITU-T V.42, as zip and Ethernet use it: reflected polynomial
// 0xEDB88320, initial value 0xFFFFFFFF, final value complemented. "123456789" gives 0xCBF43926.

#include <cstddef>
#include <cstdint>

namespace brmk::bkcrc {

// The CRC-32 of one buffer, computed from the initial value.
std::uint32_t Crc32(const void* data, std::size_t length_bytes);

}  // namespace brmk::bkcrc
