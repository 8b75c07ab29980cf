#pragma once
// Encodes an image source into the compressed screen-image bytes that ShowImage decodes.

#include <cstdint>
#include <vector>

#include "tools/image_source.h"

namespace brmk {

// The compressed bytes: attribute codes only where the attribute changes, runs of blanks as
// 25 n, runs of another character as 26 n c where that is shorter (and always for the codes
// below 32, which cannot stand for themselves), and 24 between rows. Rows after the last one
// that writes anything are left out.
std::vector<std::uint8_t> EncodeImage(const ImageSource& image);

}  // namespace brmk
