// The file areas of the demo BBS, and bkfiler's sort on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bkfiler/dirdata/conference_dirs.h"
#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/dir_list.h"
#include "common/sig_files.h"
#include "common/text.h"
#include "common/text_file.h"
#include "tests/support/headless_driver.h"
#include "tests/support/temp_dir.h"

namespace brmk::bkfiler {
namespace {

TEST(DemoFileAreas, HoldEveryKindOfDirAndArchiveAndSortCleanly) {
  brmk::test::TempDir dir;
  // The quotes keep the path one word for the shell that system() starts.
  ASSERT_EQ(std::system((std::string(DEMO_BBS_PATH) + " '" + dir.path() + "'").c_str()), 0);
  setenv("BRMK_DRIVES", ("C=" + dir.path()).c_str(), 1);

  SigFile sig;
  ASSERT_EQ(OpenSigFile("C:\\BRMK\\SIGS\\SIG0000.@@@", sig), kOk);
  Conference main;
  ASSERT_EQ(ReadConference(sig, 0, main), kOk);
  Conference without_files;
  // The last conference of the demo SIG is the one set up without file areas.
  ASSERT_EQ(ReadConference(sig, sig.conference_count - 1, without_files), kOk);
  CloseSigFile(sig);
  EXPECT_TRUE(ConferenceHasFiles(main));
  EXPECT_FALSE(ConferenceHasFiles(without_files));
  std::vector<DirListEntry> listed;
  ASSERT_EQ(ReadDirList(main.dir_lst_path, listed), kOk);
  // The DIRs are used by position from here on: index 2 is the very long one, index 0 the one
  // whose entries are compared with the disk and later checked for order.
  ASSERT_EQ(listed.size(), 3u);

  // One DIR of more than 32,500 lines; files that exist and files that do not.
  std::vector<std::string> lines;
  ASSERT_EQ(ReadTextFileLines(listed[2].dir_file, lines), kOk);
  EXPECT_GT(lines.size(), 32'500u);
  ASSERT_EQ(ReadTextFileLines(listed[0].dir_file, lines), kOk);
  int present = 0;
  int absent = 0;
  for (const std::string& line : lines) {
    // The first 12 columns hold the name padded with blanks, which are trimmed before it is joined
    // to the download path. The condition picks the counter that is raised.
    if (IsFileLine(line)) {
      (FileExists(listed[0].download_path + TrimRight(line.substr(0, 12))) ? present : absent)++;
    }
  }
  EXPECT_GE(present, 5);
  EXPECT_GE(absent, 2);
  // The archives, one of each kind, hold a FILE_ID.DIZ, a picture and text files.
  for (const char* archive : {"PKZ204G.ZIP", "ARJ241.ARJ", "LHA213.LZH"}) {
    // These formats store member names uncompressed, so a search in the raw bytes finds them
    // without unpacking anything.
    const std::string bytes = dir.ReadFile(std::string("BRMK/DL/MAIN/UTILS/") + archive);
    for (const char* member : {"FILE_ID.DIZ", "SCREEN.GIF", "README.TXT"}) {
      EXPECT_NE(bytes.find(member), std::string::npos) << archive << " " << member;
    }
  }
  EXPECT_EQ(dir.ReadFile("BRMK/DL/MAIN/GIFS/SUNSET.GIF").substr(0, 6), "GIF89a");

  // The sort runs as a process of its own with no keys to read, so it must get through conferences
  // 0 to 5 and exit unaided.
  const brmk::test::HeadlessRun run = brmk::test::RunHeadless(
      {BKFILER_PATH, "/SORT", "0-5"}, "", dir.Path("BRMK/NODE1"),
      {{"BRMK_DRIVES", "C=" + dir.path()}, {"XDG_CONFIG_HOME", dir.Path("config")}});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(ReadTextFileLines(listed[0].dir_file, lines), kOk);
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    if (IsFileLine(line)) {
      // The padding is kept, so the names are compared at a fixed width.
      names.push_back(line.substr(0, 12));
    }
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Ten names after the sort: none was lost or doubled while the file was rewritten.
  EXPECT_EQ(names.size(), 10u);
  unsetenv("BRMK_DRIVES");
}

}  // namespace
}  // namespace brmk::bkfiler
