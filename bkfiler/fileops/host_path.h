#pragma once
// Host paths for outside programs: a program run by the file operations is a host program, and
// gets the file's host path, made absolute so that no name can read as one of its options.

#include <optional>
#include <string>
#include <string_view>

namespace brmk::bkfiler {

// The absolute host path of the existing file at `dos_path`; nothing when it does not exist or
// is a device.
std::optional<std::string> AbsoluteHostPathOf(std::string_view dos_path);

}  // namespace brmk::bkfiler
