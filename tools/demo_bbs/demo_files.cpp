/*
 * Writes bytes or text to a host file; the text overload copies its characters into bytes and
 * hands them to the other one.
 */
#include "tools/demo_bbs/demo_files.h"

#include <cstdio>

namespace brmk::demo {

bool Write(const std::filesystem::path& path, const builders::Bytes& bytes) {
  if (!builders::WriteHostFile(path, bytes)) {
    std::fprintf(stderr, "demo_bbs: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool Write(const std::filesystem::path& path, const std::string& text) {
  return Write(path, builders::Bytes(text.begin(), text.end()));
}

}  // namespace brmk::demo
