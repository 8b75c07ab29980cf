/*
 * Checks where the help index and text are loaded from, and that the built-in help pages keep
 * within fixed limits. The lookup test adds files step by step in a temporary tree and reloads
 * after each stage, so the order of the writes decides which pair is expected.
 */
#include "brmksm/help_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "brmksm/help/help_pages.h"
#include "tests/support/temp_dir.h"

namespace brmk::brmksm {
namespace {

TEST(HelpFiles, AreFoundBesideTheProgramThenInTheInstalledDataDirectory) {
  brmk::test::TempDir dir;
  const std::string program = dir.Path("prefix/bin") + "/";
  dir.MakeDir("prefix/bin");

  EXPECT_TRUE(LoadHelpFiles(program).index.empty()) << "no help files: help is empty";
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("prefix/bin"))) << "nothing was created";

  dir.WriteFile("prefix/share/brmk/BRMKSM.ndx", "shared ndx");
  dir.WriteFile("prefix/share/brmk/BRMKSM.hlp", "shared hlp");
  dir.WriteFile("prefix/bin/BRMKSM.ndx", "own ndx");  // half a pair is not used
  HelpFiles help = LoadHelpFiles(program);
  EXPECT_EQ(std::string(help.index.begin(), help.index.end()), "shared ndx");
  EXPECT_EQ(std::string(help.text.begin(), help.text.end()), "shared hlp");

  // This completes the pair beside the program, which now wins over the shared one for both files.
  dir.WriteFile("prefix/bin/BRMKSM.hlp", "own hlp");
  help = LoadHelpFiles(program);
  EXPECT_EQ(std::string(help.index.begin(), help.index.end()), "own ndx");
  EXPECT_EQ(std::string(help.text.begin(), help.text.end()), "own hlp");
}

TEST(HelpPages, CoverEveryHelpContextAndFitTheirRecords) {
  // Indexed directly by context: slots 1 to 49 are counted, slot 0 stays unused.
  std::vector<int> seen(50, 0);
  for (const builders::HelpPage& page : HelpPages()) {
    // ASSERT rather than EXPECT, because a context such as 50 would index past the end of the
    // vector.
    ASSERT_GE(page.context, 1);
    ASSERT_LE(page.context, 49);
    ++seen[static_cast<std::size_t>(page.context)];
    EXPECT_LE(page.title.size(), 60u) << page.title;
    EXPECT_LE(page.lines.size(), 12u) << page.title;
    for (const std::string& line : page.lines) {
      EXPECT_LE(line.size(), 62u) << line;
    }
  }
  for (int context = 1; context <= 49; ++context) {
    EXPECT_EQ(seen[static_cast<std::size_t>(context)], 1) << "help context " << context;
  }
}

}  // namespace
}  // namespace brmk::brmksm
