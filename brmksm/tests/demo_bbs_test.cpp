// The demo BBS generator writes a BBS that brmksm runs on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/sig_files.h"
#include "common/srconfig.h"
#include "common/text.h"
#include "common/text_file.h"
#include "tests/support/headless_driver.h"
#include "tests/support/temp_dir.h"

namespace brmk {
namespace {

class DemoBbsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string command = std::string(DEMO_BBS_PATH) + " '" + dir_.path() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    setenv("BRMK_DRIVES", ("C=" + dir_.path()).c_str(), 1);
  }
  void TearDown() override { unsetenv("BRMK_DRIVES"); }
  // The records of NODEINFO.DAT whose user name is not blank.
  int Callers() const {
    const std::string nodes = dir_.ReadFile("BRMK/BKSYS/NODEINFO.DAT");
    EXPECT_EQ(nodes.size() % 128, 0u);
    int callers = 0;
    for (std::size_t n = 0; n < nodes.size() / 128; ++n) {
      callers += static_cast<unsigned char>(nodes[n * 128 + 6]) > 32 ? 1 : 0;
    }
    return callers;
  }

  test::TempDir dir_;
};

TEST_F(DemoBbsTest, HoldsEveryFileTheProgramsRead) {
  for (const char* node : {"BRMK/NODE1/SRCONFIG", "BRMK/NODE2/SRCONFIG", "BRMK/NODE3/SRCONFIG"}) {
    EXPECT_TRUE(dir_.Exists(node)) << node;
  }
  MaintenanceConfig config;
  ASSERT_EQ(ReadMaintenanceConfig("C:\\BRMK\\NODE1\\SRCONFIG", config).status, SrconfigStatus::kOk);
  EXPECT_GE(SplitTextLines(dir_.ReadFile("BRMK/NODE1/SRCONFIG")).size(), 222u);
  EXPECT_GT(dir_.ReadFile("BRMK/NODE1/SRCONFIG").size(), 500u);
  for (const std::string& path :
       {config.bbs_name, config.home_directory, config.index_prefix, config.extended_user_file,
        config.sig_file_line, config.conference_list_line, config.user_file,
        config.sig_user_directory, config.system_directory}) {
    EXPECT_FALSE(path.empty());
  }
  EXPECT_GE(config.sig_count, 3);
  // The prompt texts, all 614 records of 80 bytes.
  EXPECT_EQ(dir_.ReadFile("BRMK/BRMKTEXT").size(), 614u * 80u);

  // Users: at least 200, every one with its own extended record, some deleted.
  const std::string users = dir_.ReadFile("BRMK/USERS");
  ASSERT_EQ(users.size() % 400, 0u);
  const std::size_t user_count = users.size() / 400;
  EXPECT_GE(user_count, 200u);
  EXPECT_EQ(dir_.ReadFile("BRMK/QXUSERS.INF").size(), users.size());
  std::set<int> extended, levels;
  std::set<std::string> names;
  int deleted = 0, out_of_place = 0;
  for (std::size_t i = 0; i < user_count; ++i) {
    const auto* record = reinterpret_cast<const std::uint8_t*>(users.data() + i * 400);
    const int number = GetInt16(record + 389);
    extended.insert(number);
    out_of_place += number != static_cast<int>(i) + 1 ? 1 : 0;
    levels.insert(record[107]);
    names.insert(FieldText(record, 25));
    deleted += record[224] == 'Y' ? 1 : 0;
  }
  EXPECT_EQ(extended.size(), user_count);
  EXPECT_EQ(*extended.begin(), 1);
  EXPECT_EQ(*extended.rbegin(), static_cast<int>(user_count));
  EXPECT_GT(out_of_place, 0);
  EXPECT_GT(deleted, 0);
  EXPECT_GE(levels.size(), 5u);
  EXPECT_GE(names.size(), 100u);

  // SIGs with different conference counts, one above 16 and not a multiple of 8, each with its
  // .sec map, .lst names and SIG user file.
  std::set<std::int64_t> counts;
  bool odd_large = false;
  for (int sig = 0; sig < config.sig_count; ++sig) {
    SigFile file;
    ASSERT_EQ(OpenSigFile(SigFilePath(DirectoryPart(config.sig_file_line), sig, ".@@@"), file), 0);
    const std::int64_t n = file.conference_count;
    CloseSigFile(file);
    counts.insert(n);
    odd_large = odd_large || (n > 16 && n % 8 != 0);
    std::int64_t bytes = 0;
    EXPECT_EQ(
        FileLengthByName(SigFilePath(DirectoryPart(config.sig_file_line), sig, ".sec"), bytes), 0);
    EXPECT_EQ(bytes, BitmapBytes(n));
    std::vector<std::string> names_read;
    EXPECT_EQ(
        ReadConferenceNames(SigFilePath(DirectoryPart(config.conference_list_line), sig, ".lst"), n,
                            names_read),
        kOk);
    EXPECT_NE(names_read.back(), std::string(25, ' '));
    EXPECT_EQ(FileLengthByName(SigUserFilePath(config.sig_user_directory, sig), bytes), 0);
    EXPECT_EQ(bytes, static_cast<std::int64_t>(user_count) * (4 * n + 4 * BitmapBytes(n)));
  }
  EXPECT_EQ(counts.size(), static_cast<std::size_t>(config.sig_count));
  EXPECT_TRUE(odd_large);

  // Several nodes, all down, so that the operations that need all nodes down run; the demo
  // option puts callers on two of them and takes them off again.
  EXPECT_GE(dir_.ReadFile("BRMK/BKSYS/NODEINFO.DAT").size() / 128, 4u);
  EXPECT_EQ(Callers(), 0);
  ASSERT_EQ(std::system((std::string(DEMO_BBS_PATH) + " --callers '" + dir_.path() + "'").c_str()),
            0);
  EXPECT_EQ(Callers(), 2);
  ASSERT_EQ(
      std::system((std::string(DEMO_BBS_PATH) + " --no-callers '" + dir_.path() + "'").c_str()), 0);
  EXPECT_EQ(Callers(), 0);
}

TEST_F(DemoBbsTest, BrmksmStartsOnIt) {
  // Runs the real executable from a node directory, because start-up refuses a directory without
  // SRCONFIG. The dump comes before Esc, so it holds the main menu, while the final screen is the
  // one left after the exit.
  const test::HeadlessRun run =
      test::RunHeadless({BRMKSM_PATH}, "{wait 1}{dump}{Esc}", dir_.Path("BRMK/NODE1"),
                        {{"BRMK_DRIVES", "C=" + dir_.path()}});
  EXPECT_EQ(run.exit_status, 0);
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_FALSE(run.Final().Contains("Brenmark"));  // cleared by the exit sequence
  EXPECT_EQ(test::ParseScreenDump(run.dumps.front()).TextAt(2, 28, 26),
            "Brenmark SysOp Maintenance");
}

// The index files come from brmksm's own builders: every user whose name begins with a capital
// letter is in that letter's file, with its record number, and the alias index has every user.
TEST_F(DemoBbsTest, HoldsTheUserIndexFilesOfItsUsers) {
  const std::string users = dir_.ReadFile("BRMK/USERS");
  const std::size_t user_count = users.size() / 400;
  EXPECT_EQ(dir_.ReadFile("BRMK/USERS.IDX").size(), 27u * user_count);
  std::size_t indexed = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("BRMK/INDEX/QXPNDX.") + letter;
    ASSERT_TRUE(dir_.Exists(name)) << name;
    const std::string index = dir_.ReadFile(name);
    ASSERT_EQ(index.size() % 27, 0u) << name;
    for (std::size_t at = 0; at < index.size(); at += 27, ++indexed) {
      const auto* entry = reinterpret_cast<const std::uint8_t*>(index.data() + at);
      const int record = GetInt16(entry);
      ASSERT_GE(record, 1);
      ASSERT_LE(static_cast<std::size_t>(record), user_count);
      EXPECT_EQ(index.substr(at + 2, 25),
                users.substr(static_cast<std::size_t>(record - 1) * 400, 25));
      EXPECT_EQ(index[at + 2], letter);
    }
  }
  EXPECT_EQ(indexed, user_count);
}

}  // namespace
}  // namespace brmk
