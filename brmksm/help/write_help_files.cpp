// Writes the help files BRMKSM.ndx and BRMKSM.hlp into the directory given on the command line.

#include <cstdio>
#include <filesystem>

#include "brmksm/help/help_pages.h"
#include "brmksm/help_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: brmksm_help_files DIRECTORY\n", stderr);
    return 2;
  }
  const std::filesystem::path directory(argv[1]);
  const brmk::builders::HelpFileBytes files = brmk::builders::HelpFiles(brmk::brmksm::HelpPages());
  if (!brmk::builders::WriteHostFile(directory / brmk::brmksm::kHelpIndexName, files.index) ||
      !brmk::builders::WriteHostFile(directory / brmk::brmksm::kHelpTextName, files.text)) {
    std::fprintf(stderr, "brmksm_help_files: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
