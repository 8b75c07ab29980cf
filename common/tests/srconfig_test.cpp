/*
 * Checks how the two SRCONFIG readers and the text helpers beneath them turn a file of numbered
 * lines into settings. The fixture maps drive C: to a temporary directory holding a SIG list, and
 * the tests change single entries of a line table, write it out as SRCONFIG and read it back by
 * its DOS path. The refusals are covered next to the good reads: a missing file, too few lines or
 * bytes, and a missing SIG list. The last tests need no files and cover line splitting, whole or
 * in pieces, and cutting a path down to its directory.
 */
#include "common/srconfig.h"
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/support/bbs_builders.h"
#include "tests/support/temp_dir.h"

namespace brmk {
namespace {

using builders::SrconfigText;

// A drive C: on a temporary directory, with a BBS under C:\BBS.
class SrconfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before any DOS path is used, since the tests read "C:\BBS\..." while the files are
    // written below dir_.
    setenv("BRMK_DRIVES", ("C=" + dir_.path()).c_str(), 1);
    dir_.WriteFile("BBS/BKSYS/SIGS.DAT", std::string(130, 'x'));
  }
  // The environment belongs to the whole process, so the mapping is taken back before another test
  // can see it.
  void TearDown() override { unsetenv("BRMK_DRIVES"); }

  // Keys are line numbers counted from 1; lines without an entry come out empty but still take up
  // their line end.
  static std::map<int, std::string> Lines() {
    return {{1, "MY BBS"},
            {3, "C:\\BBS"},
            {59, "2"},
            {135, "C:\\BBS\\IDX\\"},
            {154, "C:\\BBS\\QXUSERS.INF"},
            {170, "C:\\BBS\\SIGS\\SIG0000.@@@"},
            {171, "C:\\BBS\\LST\\SIG0000.lst"},
            {172, "C:\\BBS\\USERS"},
            {173, "C:\\BBS\\SIGUSR\\sig0000.usr"},
            {216, "C:\\BBS\\BKSYS\\SIGS.DAT"},
            {222, "C:\\BBS\\BKSYS\\"}};
  }

  // The file is written as SRCONFIG and opened as srconfig, so each use also relies on DOS paths
  // matching whatever the letter case.
  SrconfigResult Read(const std::string& text, MaintenanceConfig& config) {
    dir_.WriteFile("BBS/NODE1/SRCONFIG", text);
    return ReadMaintenanceConfig("C:\\BBS\\NODE1\\srconfig", config);
  }

  test::TempDir dir_;
};

TEST_F(SrconfigTest, KeepsTheLinesItReadsAndDerivesTheRest) {
  MaintenanceConfig config;
  ASSERT_EQ(Read(SrconfigText(Lines()), config).status, SrconfigStatus::kOk);
  EXPECT_EQ(config.bbs_name, "MY BBS");
  EXPECT_EQ(config.home_directory, "C:\\BBS");
  EXPECT_EQ(config.multitasking, 2);
  EXPECT_EQ(config.index_prefix, "C:\\BBS\\IDX\\");
  EXPECT_EQ(config.extended_user_file, "C:\\BBS\\QXUSERS.INF");
  EXPECT_EQ(config.sig_file_line, "C:\\BBS\\SIGS\\SIG0000.@@@");
  EXPECT_EQ(config.conference_list_line, "C:\\BBS\\LST\\SIG0000.lst");
  EXPECT_EQ(config.user_file, "C:\\BBS\\USERS");
  EXPECT_EQ(config.sig_user_directory, "C:\\BBS\\SIGUSR\\");
  EXPECT_EQ(config.sig_list_file, "C:\\BBS\\BKSYS\\SIGS.DAT");
  EXPECT_EQ(config.system_directory, "C:\\BBS\\BKSYS\\");
  // 130 bytes of SIG list: two whole 64-byte records.
  EXPECT_EQ(config.sig_count, 2);
  EXPECT_EQ(SigUserFilePath(config.sig_user_directory, 12), "C:\\BBS\\SIGUSR\\sig0012.usr");
  EXPECT_EQ(NodeStatusFilePath(config.system_directory), "C:\\BBS\\BKSYS\\NODEINFO.DAT");
}

TEST_F(SrconfigTest, AnEmptyLine173FallsBackToLine222) {
  std::map<int, std::string> lines = Lines();
  lines.erase(173);
  lines[222] = "C:\\BRMK\\BKSYS\\";
  MaintenanceConfig config;
  ASSERT_EQ(Read(SrconfigText(lines), config).status, SrconfigStatus::kOk);
  EXPECT_EQ(config.sig_user_directory, "C:\\BRMK\\BKSYS\\");
}

TEST_F(SrconfigTest, MultitaskingIsTheIntegerValueOfLine59) {
  const struct {
    const char* line;
    int value;
  } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"YES", 0}, {"", 0}, {"  1 NODE", 1}, {"-1", -1}};
  // Text without a leading number counts as 0, and reading stops at the first character that is no
  // digit, so "  1 NODE" gives 1.
  for (const auto& c : cases) {
    std::map<int, std::string> lines = Lines();
    lines[59] = c.line;
    MaintenanceConfig config;
    ASSERT_EQ(Read(SrconfigText(lines), config).status, SrconfigStatus::kOk) << c.line;
    EXPECT_EQ(config.multitasking, c.value) << '"' << c.line << '"';
  }
}

TEST_F(SrconfigTest, AFileEndingBeforeLine222IsRefusedWithItsName) {
  MaintenanceConfig config;
  const SrconfigResult result = Read(SrconfigText(Lines(), 221), config);
  EXPECT_EQ(result.status, SrconfigStatus::kTooShort);
  EXPECT_EQ(result.file, "C:\\BBS\\NODE1\\srconfig");

  // Line 222 without its line end is still line 222.
  std::string text = SrconfigText(Lines());
  // Drops the closing CR LF, leaving the last line ended by the end of the file alone.
  text.erase(text.size() - 2);
  EXPECT_EQ(Read(text, config).status, SrconfigStatus::kOk);
  EXPECT_EQ(config.system_directory, "C:\\BBS\\BKSYS\\");
}

TEST_F(SrconfigTest, AMissingSigListIsRefusedWithItsName) {
  std::map<int, std::string> lines = Lines();
  lines[216] = "C:\\BBS\\BKSYS\\NONE.DAT";
  MaintenanceConfig config;
  const SrconfigResult result = Read(SrconfigText(lines), config);
  EXPECT_EQ(result.status, SrconfigStatus::kSigListMissing);
  // The name reported is that of the missing list, not of the SRCONFIG that points to it.
  EXPECT_EQ(result.file, "C:\\BBS\\BKSYS\\NONE.DAT");
}

TEST_F(SrconfigTest, AMissingFileCannotBeRead) {
  MaintenanceConfig config;
  const SrconfigResult result = ReadMaintenanceConfig("C:\\BBS\\NODE9\\srconfig", config);
  EXPECT_EQ(result.status, SrconfigStatus::kCannotRead);
  EXPECT_NE(result.error, 0);
}

TEST_F(SrconfigTest, TheFileUtilityNeedsMoreThan500Bytes) {
  FilerConfig config;
  // Nothing has been written to NODE1 yet: to this reader a missing file is one that is too small,
  // where ReadMaintenanceConfig reports kCannotRead.
  EXPECT_EQ(ReadFilerConfig("C:\\BBS\\NODE1\\SRCONFIG", config).status, SrconfigStatus::kTooSmall);

  // 216 lines: 432 bytes of line ends and 56 of text, and line 2 (not kept) fills up.
  std::map<int, std::string> lines = {{1, "MY BBS"},
                                      {3, "C:\\BBS"},
                                      {170, "C:\\BBS\\SIGS\\SIG0000.@@@"},
                                      {216, "C:\\BBS\\BKSYS\\SIGS.DAT"}};
  // 432 + 56 + 12 makes exactly 500 bytes, which is still refused; the 13 characters used further
  // down make 501, the smallest size accepted.
  lines[2] = std::string(12, 'x');
  dir_.WriteFile("BBS/NODE1/SRCONFIG", SrconfigText(lines, 216));
  ASSERT_EQ(dir_.ReadFile("BBS/NODE1/SRCONFIG").size(), 500u);
  EXPECT_EQ(ReadFilerConfig("C:\\BBS\\NODE1\\SRCONFIG", config).status, SrconfigStatus::kTooSmall);

  lines[2] = std::string(13, 'x');
  dir_.WriteFile("BBS/NODE1/SRCONFIG", SrconfigText(lines, 216));
  ASSERT_EQ(ReadFilerConfig("C:\\BBS\\NODE1\\SRCONFIG", config).status, SrconfigStatus::kOk);
  EXPECT_EQ(config.bbs_name, "MY BBS");
  EXPECT_EQ(config.home_directory, "C:\\BBS");
  EXPECT_EQ(config.sig_file_line, "C:\\BBS\\SIGS\\SIG0000.@@@");
  EXPECT_EQ(config.sig_list_file, "C:\\BBS\\BKSYS\\SIGS.DAT");

  // Long enough but ending before line 216.
  lines.erase(216);
  // The 100 characters keep the file above 500 bytes (430 + 35 + 100 = 565), so it is the line
  // count that fails and not the size.
  lines[2] = std::string(100, 'x');
  dir_.WriteFile("BBS/NODE1/SRCONFIG", SrconfigText(lines, 215));
  EXPECT_EQ(ReadFilerConfig("C:\\BBS\\NODE1\\SRCONFIG", config).status, SrconfigStatus::kTooShort);
}

// A line end closes a line and opens none, so "a\r\nb\r\n" has two lines. In "a\r\r\nb\r" the
// first CR ends "a" and the CR LF after it ends an empty line. Text before a Ctrl-Z without a line
// end still counts as a line.
TEST(SplitTextLines, EndsLinesAtCrLfCrOrLfAndTextAtCtrlZ) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\nb\r\n\x1a", {"a", "b"}},
      {"a\r\nb\x1a"
       "c\r\n",
       {"a", "b"}},
      {"\r\n", {""}},
      {"a\r\r\nb\r", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
    // The views into the text split it the same way.
    const std::vector<std::string_view> views = SplitTextLineViews(c.bytes);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.lines)
        << testing::PrintToString(c.bytes);
  }
}

TEST(TextLineSplitter, GivesTheSameLinesWhateverThePiecesAndCutsLongLines) {
  // The literal is in two parts because the "a" of "after" would otherwise be read as another hex
  // digit of \x1a.
  const std::string text =
      "a\r\nbb\r\rccc\nlong line here\r\n\x1a"
      "after";
  const std::vector<std::string> whole = SplitTextLines(text);
  ASSERT_EQ(whole, (std::vector<std::string>{"a", "bb", "", "ccc", "long line here"}));
  // Every split point, a CR LF split between two pieces included.
  for (std::size_t split = 0; split <= text.size(); ++split) {
    // When the cut falls between CR and LF, the second piece starts with an LF that must not add
    // an empty line, so the splitter has to remember the CR across Feed calls.
    TextLineSplitter splitter;
    splitter.Feed(std::string_view(text).substr(0, split));
    splitter.Feed(std::string_view(text).substr(split));
    splitter.Finish();
    EXPECT_EQ(splitter.lines(), whole) << "split at " << split;
  }
  // With a limit of 3, "ccc" just fits and "long line here" is cut to "lon"; the rest of a cut
  // line is dropped and does not become a line of its own.
  TextLineSplitter cutting(3);
  cutting.Feed(text);
  cutting.Finish();
  EXPECT_EQ(cutting.lines(), (std::vector<std::string>{"a", "bb", "", "ccc", "lon"}));
  EXPECT_TRUE(cutting.ended());
}

TEST(DirectoryPart, IsTheTextUpToItsLastBackslash) {
  EXPECT_EQ(DirectoryPart("C:\\BRMK\\SIGS\\SIG0000.@@@"), "C:\\BRMK\\SIGS\\");
  EXPECT_EQ(DirectoryPart("C:\\"), "C:\\");
  // Without a "\" the SIG files lie in the current directory.
  EXPECT_EQ(DirectoryPart("SIG0000.@@@"), "");
  // A drive letter alone does not count as a directory, so "C:" is dropped together with the name.
  EXPECT_EQ(DirectoryPart("C:SIG0000.@@@"), "");
}

}  // namespace
}  // namespace brmk
