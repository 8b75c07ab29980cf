#pragma once
// Writing the files of the demo BBS: a file that cannot be written is named on standard error.

#include <filesystem>
#include <string>

#include "tests/support/bbs_builders.h"

namespace brmk::demo {

// Writes a file at a host path, creating its directories; false (after the message) when it
// cannot be written.
bool Write(const std::filesystem::path& path, const builders::Bytes& bytes);
bool Write(const std::filesystem::path& path, const std::string& text);

}  // namespace brmk::demo
