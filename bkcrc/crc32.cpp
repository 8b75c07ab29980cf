#include "bkcrc/crc32.h"

#include <libdeflate.h>

namespace brmk {

// libdeflate folds the buffer with carry-less multiplication where the processor has it; it was
// the fastest of the packaged implementations on message bodies (see bench/bkcrc).
std::uint32_t Crc32(const void* data, std::size_t length_bytes) {
  return libdeflate_crc32(0, data, length_bytes);
}

}  // namespace brmk
