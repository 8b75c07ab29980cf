/*
 * Turns a bare name into a wildcard pattern of at most 8 characters and "*.*": "PKUNZIP204"
 * becomes "PKUNZIP2*.*".
 */
#include "bkfiler/locate/file_spec.h"

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kNameColumns = 8;

}  // namespace

std::string WidenedFileSpec(std::string_view spec) {
  if (spec.find_first_of(".*?") != std::string_view::npos) {
    return std::string(spec);
  }
  return std::string(spec.substr(0, kNameColumns)) + "*.*";
}

}  // namespace brmk::bkfiler
