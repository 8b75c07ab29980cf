// "/LIST" as cron runs it: the program without a terminal (standard input not one, no
// controlling terminal), the list written into place or, on a failure, the old one kept, and
// the exit status and standard error telling which.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bkfiler/tests/file_list_fixture.h"
#include "bkfiler/tests/filer_bbs.h"
#include "tests/support/headless_driver.h"

namespace brmk::bkfiler {
namespace {

using brmk::test::HeadlessRun;
using test::FilerBbs;

class FileListTest : public ::testing::Test {
 protected:
  FileListTest() { test::WriteListFixture(bbs_); }

  HeadlessRun Run(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {BKFILER_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    brmk::test::ProgramOptions options;
    options.working_dir = bbs_.Host("BBS/NODE1");
    options.extra_env = {{"BRMK_DRIVES", "C=" + bbs_.dir().path()},
                         {"XDG_CONFIG_HOME", bbs_.Host("config")}};
    options.own_session = true;
    return brmk::test::RunProgram(argv, options);
  }

  FilerBbs bbs_;
};

TEST_F(FileListTest, WritesTheConferencesAskedForWithoutTheirExcludedDirs) {
  // A second name of the old list (as a caller's download holds it open) keeps the old text:
  // the new list is a file of its own, renamed into place, not the old one overwritten.
  bbs_.Write("BBS/NODE1/LIST.TXT", "the old list");
  std::filesystem::create_hard_link(bbs_.Host("BBS/NODE1/LIST.TXT"), bbs_.Host("BBS/NODE1/OLD"));
  const HeadlessRun run = Run({"/list", "list.txt", "0-2/2/"});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text, "");
  const std::string list = bbs_.Read("BBS/NODE1/LIST.TXT");
  EXPECT_TRUE(test::MatchesListFixture(list)) << list;
  EXPECT_EQ(bbs_.Read("BBS/NODE1/OLD"), "the old list");
  EXPECT_FALSE(bbs_.dir().Exists("BBS/NODE1/LIST.$$$"));
}

TEST_F(FileListTest, AListThatCannotBeMadeLeavesTheOldOneAndSaysWhy) {
  bbs_.Write("BBS/NODE1/LIST.TXT", "the old list");
  // A DIR file that cannot be read (a directory stands in its place).
  std::filesystem::remove(bbs_.Host("BBS/FILES/OTHER.DIR"));
  bbs_.dir().MakeDir("BBS/FILES/OTHER.DIR");
  HeadlessRun run = Run({"/LIST", "LIST.TXT", "0-2"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.stderr_text.find("the file list LIST.TXT was not written"), std::string::npos)
      << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("C:\\BBS\\FILES\\OTHER.DIR"), std::string::npos);
  EXPECT_EQ(bbs_.Read("BBS/NODE1/LIST.TXT"), "the old list");
  EXPECT_FALSE(bbs_.dir().Exists("BBS/NODE1/LIST.$$$"));

  // A directory that does not exist for the list itself.
  run = Run({"/LIST", "C:\\NONE\\LIST.TXT", "0"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.stderr_text.find("Path not found"), std::string::npos) << run.stderr_text;

  // No output file named at all.
  run = Run({"/LIST"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.stderr_text.find("/LIST needs the name of the file"), std::string::npos);

  // A SIG without a SIG file, and a node directory without SRCONFIG.
  run = Run({"SIG:9", "/LIST", "LIST.TXT", "0"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.stderr_text.find("SIG0009.@@@ cannot be read"), std::string::npos)
      << run.stderr_text;
  std::filesystem::remove(bbs_.Host("BBS/NODE1/SRCONFIG"));
  run = Run({"/LIST", "LIST.TXT", "0"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.stderr_text.find("Unable to open `SRCONFIG' file!"), std::string::npos)
      << run.stderr_text;
  EXPECT_EQ(bbs_.Read("BBS/NODE1/LIST.TXT"), "the old list");
}

TEST_F(FileListTest, WhatIsMissingIsPassedOverAndNamedButTheListIsWritten) {
  std::filesystem::remove(bbs_.Host("BBS/FILES/OTHER.DIR"));
  const std::string host_list = bbs_.Host("lists/ALLFILES.txt");
  bbs_.dir().MakeDir("lists");
  const HeadlessRun run = Run({"/LIST", host_list, "2", "7"});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("passed over: C:\\BBS\\FILES\\OTHER.DIR does not exist"),
            std::string::npos)
      << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("passed over: conference 7 does not exist"), std::string::npos);
  // A host path keeps the case it was typed in.
  const std::string list = bbs_.Read("lists/ALLFILES.txt");
  EXPECT_NE(list.find("Other: 1) Other\r\n" + std::string(15, '\xCD') + "\r\n"), std::string::npos)
      << list;
}

}  // namespace
}  // namespace brmk::bkfiler
