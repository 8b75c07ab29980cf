#include "brmksm/bbs/sig_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brmksm/bbs/user_files.h"
#include "brmksm/program/program_state.h"
#include "brmksm/records/user_records.h"
#include "brmksm/tests/small_bbs.h"
#include "common/files.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;

std::string Name(const std::string& text) {
  return text + std::string(25 - text.size(), ' ');
}

class SigDataTest : public ::testing::Test {
 protected:
  // Loads the current SIG on the console and checks that it goes back to the menu.
  void Load() {
    small_bbs_.LoadIntoProgram();
    brmk::test::HeadlessSession session;
    Flow flow;
    session.Run([&] { flow = LoadSigData(); });
    EXPECT_EQ(flow.next, Next::kMainMenu);
  }

  test::SmallBbs small_bbs_;
};

TEST_F(SigDataTest, LoadsTheConferencesTheirMapAndTheirNames) {
  // 2 + 3 x 300 = 902 bytes: three conferences, a map of one byte.
  ASSERT_EQ(small_bbs_.dir().ReadBytes("BBS/SIGS/SIG0000.@@@").size(), 902u);
  Load();
  const ProgramState& state = Program();
  EXPECT_EQ(state.sig.record_len_bytes, 300);
  EXPECT_EQ(state.sig.conference_count, 3);
  EXPECT_EQ(state.sig.bitmap_bytes, 1);
  EXPECT_NE(state.sig.handle, kNoHandle);
  EXPECT_EQ(state.user_files.auto_registration, std::vector<std::uint8_t>{0x05});
  EXPECT_EQ(state.user.registration, std::vector<std::uint8_t>{0});
  EXPECT_EQ(state.user.co_sysop, std::vector<std::uint8_t>{0});
  EXPECT_EQ(state.conference_names,
            (std::vector<std::string>{Name("Main Board"), Name("Chat"), Name("Files")}));
  // The user files were opened too.
  EXPECT_NE(state.user_files.users, kNoHandle);
  EXPECT_EQ(state.user_files.record_count, 3);
}

// Loading a SIG empties the current user's maps; a user read before must be read again before
// anything is written, or the empty maps would go over its registrations.
TEST_F(SigDataTest, AUserReadBeforeTheSigWasLoadedIsNotWrittenWithEmptyMaps) {
  Load();
  ProgramState& state = Program();
  const b::Bytes sig_users = small_bbs_.dir().ReadBytes("BBS/BKSYS/sig0000.usr");
  ASSERT_EQ(ReadUserRecord(state.user_files, state.user, 2), UserRead::kWhole);
  ASSERT_NE(state.user.registration, std::vector<std::uint8_t>{0}) << "a fixture user with maps";
  brmk::test::HeadlessSession session;
  session.Run([] { static_cast<void>(LoadSigData()); });
  std::int32_t record = 2;
  EXPECT_EQ(WriteUserRecord(state.user_files, state.user, record), UserWrite::kNotRead);
  EXPECT_EQ(small_bbs_.dir().ReadBytes("BBS/BKSYS/sig0000.usr"), sig_users);
  ASSERT_EQ(ReadUserRecord(state.user_files, state.user, 2), UserRead::kWhole);
  EXPECT_EQ(WriteUserRecord(state.user_files, state.user, record), UserWrite::kWritten);
}

TEST_F(SigDataTest, OpeningTheUserFilesAgainTakesTheConferenceCountFromTheSigFileAgain) {
  Load();
  ASSERT_EQ(Program().user_files.conferences, 3);
  // Meanwhile the SIG gains conferences: 9 give B = 2 and SIG user records of 44 bytes, and the
  // SIG user file of the three users has that size already.
  small_bbs_.dir().WriteBytes("BBS/SIGS/SIG0000.@@@", b::SigFile(std::vector<Conference>(9), 300));
  const b::Bytes sig_users(3 * 44, 0xAB);
  small_bbs_.dir().WriteBytes("BBS/BKSYS/sig0000.usr", sig_users);
  brmk::test::HeadlessSession session;
  Flow flow;
  session.Run([&] { flow = OpenUserFiles(); });
  EXPECT_EQ(flow.next, Next::kMainMenu);
  EXPECT_EQ(Program().sig.conference_count, 9);
  EXPECT_EQ(Program().user_files.conferences, 9);
  EXPECT_EQ(Program().user.registration, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(small_bbs_.dir().ReadBytes("BBS/BKSYS/sig0000.usr"), sig_users);
}

// A SIG file that is there but cannot be read says nothing about N: the SIG user file is not
// sized by it, and the program ends as for user files it cannot open.
TEST_F(SigDataTest, AnUnreadableSigFileOrConferenceRecordLeavesTheSigUserFile) {
  small_bbs_.LoadIntoProgram();
  const b::Bytes sig_users = small_bbs_.dir().ReadBytes("BBS/BKSYS/sig0000.usr");
  const struct {
    const char* read;
    int skip, times;
    Next next;
  } cases[] = {
      // The SIG counts as one without conferences, and the program says so and goes on.
      {"the header", 0, 0, Next::kMainMenu},
      // A required level read as 0 would register users where they may not go.
      {"a conference record", 1, 1, Next::kEnd},
  };
  for (const auto& c : cases) {
    brmk::test::HeadlessSession session;
    Flow flow;
    InjectFault("read", kDeviceError, c.skip, c.times);
    session.Run([&] { flow = LoadSigData(); });
    ClearFaults();
    EXPECT_EQ(flow.next, c.next) << c.read;
    EXPECT_EQ(small_bbs_.dir().ReadBytes("BBS/BKSYS/sig0000.usr"), sig_users) << c.read;
    if (c.next == Next::kMainMenu) {
      ASSERT_EQ(Program().warnings.size(), 4u);
      EXPECT_EQ(Program().warnings[1], "it cannot be read (error 57).");
    }
  }
}

TEST_F(SigDataTest, AShortListLeavesTheLastNamesBlankAndAMissingSecAZeroMap) {
  small_bbs_.dir().WriteFile("BBS/LST/SIG0000.lst", b::TextLines({"Only one"}));
  std::filesystem::remove(small_bbs_.Host("BBS/SIGS/SIG0000.sec"));
  Load();
  EXPECT_EQ(Program().conference_names,
            (std::vector<std::string>{Name("Only one"), Name(""), Name("")}));
  EXPECT_EQ(Program().user_files.auto_registration, std::vector<std::uint8_t>{0});
}

TEST_F(SigDataTest, NoUsableRecordLengthMeansNoConferences) {
  const struct {
    const char* what;
    b::Bytes sig_file;  // empty: no file
  } cases[] = {
      {"missing", {}},
      {"length 0", {0, 0, 'x', 'x', 'x', 'x'}},
      {"negative length", {0x00, 0x80, 'x', 'x', 'x', 'x'}},
  };
  // Three users of three conferences: 16-byte records.
  const b::Bytes sig_users(3 * 16, 0xAB);
  small_bbs_.dir().WriteBytes("BBS/BKSYS/sig0000.usr", sig_users);
  for (const auto& c : cases) {
    const std::string path = small_bbs_.Host("BBS/SIGS/SIG0000.@@@");
    std::filesystem::remove(path);
    if (!c.sig_file.empty()) {
      small_bbs_.dir().WriteBytes("BBS/SIGS/SIG0000.@@@", c.sig_file);
    }
    Load();
    EXPECT_EQ(Program().sig.conference_count, 0) << c.what;
    EXPECT_EQ(Program().sig.bitmap_bytes, 0) << c.what;
    EXPECT_TRUE(Program().user_files.auto_registration.empty()) << c.what;
    EXPECT_TRUE(Program().conference_names.empty()) << c.what;
    // The registrations of the users are kept for the SIG file's return.
    EXPECT_EQ(small_bbs_.dir().ReadBytes("BBS/BKSYS/sig0000.usr"), sig_users) << c.what;
  }
}

TEST_F(SigDataTest, ASigFileLineWithoutBackslashNamesFilesInTheCurrentDirectory) {
  std::map<int, std::string> lines = test::SmallBbs::SrconfigLines();
  lines[170] = "SIG0000.@@@";
  small_bbs_.WriteSrconfig(lines);
  // The home directory C:\BBS is the current directory; only there is the SIG file found.
  std::vector<Conference> conferences(9);
  small_bbs_.dir().WriteBytes("BBS/SIG0000.@@@", b::SigFile(conferences, 300));
  Load();
  EXPECT_EQ(Program().sig.conference_count, 9);
  EXPECT_EQ(Program().sig.bitmap_bytes, 2);
  // The .sec file is looked for beside it, and there is none.
  EXPECT_EQ(Program().user_files.auto_registration, (std::vector<std::uint8_t>{0, 0}));
}

TEST_F(SigDataTest, TheCurrentSigNamesItsFiles) {
  std::vector<Conference> conferences(17);
  small_bbs_.dir().WriteBytes("BBS/SIGS/SIG0001.@@@", b::SigFile(conferences, 400));
  small_bbs_.dir().WriteBytes("BBS/SIGS/SIG0001.sec", b::ConferenceBitMap(17, {16}));
  small_bbs_.LoadIntoProgram();
  Program().current_sig = 1;
  brmk::test::HeadlessSession session;
  session.Run([] { LoadSigData(); });
  EXPECT_EQ(Program().sig.conference_count, 17);
  EXPECT_EQ(Program().user_files.auto_registration, (std::vector<std::uint8_t>{0, 0, 1}));
  // SIG 1 has no .lst file: its names are blank.
  EXPECT_EQ(Program().conference_names, std::vector<std::string>(17, Name("")));
}

}  // namespace
}  // namespace brmk::brmksm
