/*
 * Swaps the extension of a path's last component for another one.
 */
#include "bkfiler/dirdata/sibling_path.h"

namespace brmk::bkfiler {

std::string SiblingPath(std::string_view dir_path, std::string_view extension) {
  const std::size_t name_start = dir_path.find_last_of("\\/:");
  const std::size_t dot =
      dir_path.find('.', name_start == std::string_view::npos ? 0 : name_start + 1);
  // Without a "." `dot` is npos, and substr keeps the whole path.
  return std::string(dir_path.substr(0, dot)) + std::string(extension);
}

}  // namespace brmk::bkfiler
