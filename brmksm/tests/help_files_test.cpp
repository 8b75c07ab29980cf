#include "brmksm/help/help_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "brmksm/help/help_file_format.h"
#include "brmksm/help/help_pages.h"
#include "common/text.h"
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

  dir.WriteFile("prefix/bin/BRMKSM.hlp", "own hlp");
  help = LoadHelpFiles(program);
  EXPECT_EQ(std::string(help.index.begin(), help.index.end()), "own ndx");
  EXPECT_EQ(std::string(help.text.begin(), help.text.end()), "own hlp");
}

TEST(HelpFileFormat, IndexesEveryContextUpToTheLast) {
  const HelpFileBytes files = EncodeHelpFiles({{3, "THIRD", {"a", "b"}}, {1, "FIRST", {}}});
  ASSERT_EQ(files.index.size(), 9u);
  ASSERT_EQ(files.text.size(), 4u * 62);
  EXPECT_EQ(GetInt16(files.index.data()), 4);  // context 1: record 4, one record
  EXPECT_EQ(files.index[2], 1);
  EXPECT_EQ(GetInt16(files.index.data() + 3), 0);  // context 2: no page
  EXPECT_EQ(files.index[5], 0);
  EXPECT_EQ(GetInt16(files.index.data() + 6), 1);  // context 3: records 1 to 3
  EXPECT_EQ(files.index[8], 3);
  EXPECT_EQ(FieldText(files.text.data() + 62, 62), "a");
}

TEST(HelpPages, CoverEveryHelpContextAndFitTheirRecords) {
  std::vector<int> seen(50, 0);
  for (const HelpPage& page : HelpPages()) {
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
