/*
 * Finds the two help files in one of two directories and reads them whole into memory. A directory
 * counts only if both files are there and can be read; otherwise the next is tried.
 */
#include "brmksm/help/help_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace brmk::brmksm {

namespace {

bool ReadHostFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

HelpFiles LoadHelpFiles(const std::string& program_directory) {
  const std::filesystem::path program(program_directory);
  for (const std::filesystem::path& directory : {program, program / kInstalledDataDirectory}) {
    // Made afresh for each directory, so an index read where the text failed is not paired with
    // another directory's text.
    HelpFiles help;
    std::error_code error;
    if (std::filesystem::is_regular_file(directory / kHelpIndexName, error) &&
        std::filesystem::is_regular_file(directory / kHelpTextName, error) &&
        ReadHostFile(directory / kHelpIndexName, help.index) &&
        ReadHostFile(directory / kHelpTextName, help.text)) {
      return help;
    }
  }
  return {};
}

}  // namespace brmk::brmksm
