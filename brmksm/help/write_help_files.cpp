// Writes the help files BRMKSM.ndx and BRMKSM.hlp into the directory given on the command line.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "brmksm/help/help_pages.h"

namespace {

bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: brmksm_help_files DIRECTORY\n", stderr);
    return 2;
  }
  const std::filesystem::path directory(argv[1]);
  const brmk::brmksm::HelpFileBytes files =
      brmk::brmksm::EncodeHelpFiles(brmk::brmksm::HelpPages());
  if (!WriteBytes(directory / brmk::brmksm::kHelpIndexName, files.index) ||
      !WriteBytes(directory / brmk::brmksm::kHelpTextName, files.text)) {
    std::fprintf(stderr, "brmksm_help_files: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
