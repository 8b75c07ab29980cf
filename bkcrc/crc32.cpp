#include "bkcrc/crc32.h"

#include <isa-l/crc.h>

namespace brmk::bkcrc {

// ISA-L folds the buffer with carry-less multiplication where the processor has it; it was the
// fastest of the packaged implementations on message bodies (see bench/bkcrc).
std::uint32_t Crc32(const void* data, std::size_t length_bytes) {
  return crc32_gzip_refl(0, static_cast<const unsigned char*>(data), length_bytes);
}

}  // namespace brmk::bkcrc
