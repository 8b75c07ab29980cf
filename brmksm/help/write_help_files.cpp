// Writes the help files BRMKSM.ndx and BRMKSM.hlp from the help source into a directory:
//   brmksm_help_files SOURCE DIRECTORY

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brmksm/help/help_source.h"

namespace {

// An open that fails needs no test of its own: the stream stays in a failed state through the
// write and the close, and the result tells it.
bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closed before the state is read, because buffered bytes may reach the file only now and a
  // failure then still has to count.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

// Ends with 2 for a wrong call, 1 for a source or file failure and 0 when both files are written.
// The source is parsed and encoded in full before the first write, so an unsound source leaves
// existing help files as they were.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: brmksm_help_files SOURCE DIRECTORY\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    std::fprintf(stderr, "brmksm_help_files: cannot read %s\n", argv[1]);
    return 1;
  }
  const brmk::brmksm::HelpSource source = brmk::brmksm::ParseHelpSource(text);
  if (!source.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], source.error.c_str());
    return 1;
  }
  const std::filesystem::path directory(argv[2]);
  const brmk::brmksm::HelpFileBytes files = brmk::brmksm::EncodeHelpFiles(source.pages);
  if (!WriteBytes(directory / brmk::brmksm::kHelpIndexName, files.index) ||
      !WriteBytes(directory / brmk::brmksm::kHelpTextName, files.text)) {
    std::fprintf(stderr, "brmksm_help_files: cannot write into %s\n", argv[2]);
    return 1;
  }
  return 0;
}
