#pragma once
// The programs of this build, as the build gives them to these tests (PROGRAM_PATHS, paths
// joined by commas).

#include <filesystem>
#include <string>
#include <vector>

namespace brmk::test {

inline std::vector<std::string> ProgramPaths() {
  std::vector<std::string> paths;
  const std::string list = PROGRAM_PATHS;
  std::size_t start = 0;
  while (start < list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::size_t end = comma == std::string::npos ? list.size() : comma;
    paths.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

inline std::string ProgramName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace brmk::test
