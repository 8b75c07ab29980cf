// The maintenance screens through the headless console: the sort menu and its question, the
// pack warning, the purge entries and confirmation, the index and phone progress, and the
// refusal while a node has a caller.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "brmksm/bbs/sig_data.h"
#include "brmksm/maintenance/tests/maintenance_bbs.h"
#include "brmksm/menu/operations.h"
#include "brmksm/program/program_state.h"
#include "common/files.h"
#include "common/srconfig.h"
#include "common/text.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

using test::MaintenanceBbs;
using test::NumberedUser;
namespace b = brmk::builders;

// The fixture members hold what the last RunScreen left. screen_, tones_ and ran_out_ are replaced
// by each run, but dumps_ grows from run to run, so a test that counts its dumps after several
// runs has to clear it first.
class MaintenanceScreensTest : public ::testing::Test {
 protected:
  // Users 1 to 6, user 4 deleted, levels 11 to 16.
  MaintenanceScreensTest() : bbs_(Users(), /*in_memory=*/true) {}

  // Static because the constructor passes its result to bbs_ before any member of the fixture
  // exists.
  static std::vector<b::UserFields> Users() {
    std::vector<b::UserFields> users;
    for (int i = 1; i <= 6; ++i) {
      users.push_back(NumberedUser(i));
    }
    // Index 3 is user 4, since the users are numbered from 1.
    users[3].deleted = 'Y';
    return users;
  }

  // The node directory is written first because the configuration is read out of it, and the SIG
  // data is loaded only once the configuration stands in Program(). A fatal failure here keeps the
  // test body from running on a half-loaded program.
  void SetUp() override {
    bbs_.WriteNodeDirectory();
    ResetProgram();
    ASSERT_EQ(ReadMaintenanceConfig("C:\\BBS\\NODE1\\SRCONFIG", Program().config).status,
              SrconfigStatus::kOk);
    ASSERT_EQ(LoadSigData().next, Next::kMainMenu);
  }
  // Program() is shared by all tests of the process, and they change its configuration, attributes
  // and current SIG, so it is reset for whatever test comes next.
  void TearDown() override { ResetProgram(); }

  // Runs `operation` with the keys of `script`, the attributes of `attributes` loaded.
  Flow RunScreen(const std::function<Flow()>& operation, const std::string& script,
                 bool editing_set = true, int display_kind = 7) {
    // The attributes must be in Program() before the operation draws anything. Display kind 6
    // takes the monochrome set, and editing_set picks between the editing and the main menu
    // attributes, so a test passes false for a screen that is to run with the main menu's.
    Program().monochrome = display_kind == 6;
    Program().attributes = editing_set ? EditingAttributes(Program().monochrome)
                                       : MainMenuAttributes(Program().monochrome);
    brmk::test::HeadlessSession session(script, display_kind);
    // This value stands unless the operation returns, so a run that never gets that far cannot
    // pass for a return to the main menu.
    Flow flow{Next::kEnd, -1};
    ran_out_ = session.Run([&] { flow = operation(); });
    // The dumps are added to those of earlier runs, in the order in which the scripts asked for
    // them.
    for (const std::string& dump : session.Dumps()) {
      dumps_.push_back(brmk::test::ParseScreenDump(dump));
    }
    screen_ = session.Parsed();
    tones_ = session.Tones().size();
    return flow;
  }

  // Steps through the file in records of 400 bytes and takes the 25 characters of the name at the
  // start of each. The deleted flag is not looked at, so a user who is only marked is listed too;
  // a short piece at the end would be passed over.
  std::vector<std::string> Names() const {
    const b::Bytes users = bbs_.Read("BBS/USERS");
    std::vector<std::string> names;
    for (std::size_t at = 0; at + 400 <= users.size(); at += 400) {
      names.push_back(FieldText(users.data() + at, 25));
    }
    return names;
  }

  // Fills in a user name for the third node alone: one caller on any node is enough for the
  // refusal.
  void NodeInUse() const {
    std::vector<b::NodeRecord> nodes(3);
    nodes[2].user_name = "SOMEONE";
    bbs_.Write("BBS/BKSYS/NODEINFO.DAT", b::NodeInfo(nodes));
  }

  MaintenanceBbs bbs_;
  bool ran_out_ = false;
  std::size_t tones_ = 0;
  std::vector<brmk::test::ScreenDump> dumps_;
  brmk::test::ScreenDump screen_;
};

TEST_F(MaintenanceScreensTest, TheSortMenuMovesItsBarAndSortsOnTheKeyChosen) {
  // Down twice, Up (any other extended key goes back), then G chosen and N for descending;
  // the menu comes back with the bar on A, and Esc leaves it.
  const Flow flow = RunScreen([] { return SortUserRecords(std::nullopt); },
                              "{Down}{Down}{Left}{dump}g{dump}n{wait 100}{dump}{Esc}");
  EXPECT_EQ(flow.next, Next::kMainMenu);
  EXPECT_FALSE(ran_out_);
  // Fatal, because the lines below index the dumps and would read past the end of a shorter list.
  ASSERT_EQ(dumps_.size(), 3u);
  EXPECT_EQ(dumps_[0].TextAt(6, 32, 17), "Sort User Records");
  // [A] is on row 8 and [B] on row 9. Two steps down reach row 10 and the step back gives row 9,
  // so 0E is the bar and 70 an entry without it.
  EXPECT_EQ(dumps_[0].AttrAt(9, 30), "0E") << "the bar on [B]";
  EXPECT_EQ(dumps_[0].AttrAt(8, 30), "70");
  EXPECT_EQ(dumps_[1].TextAt(19, 27, 24), "Sort in ascending order?");
  EXPECT_EQ(dumps_[1].TextAt(19, 53, 1), "Y");
  EXPECT_EQ(dumps_[2].AttrAt(8, 30), "0E") << "the bar back on [A]";
  // Levels 16, 15, 13, 12 after the SysOp (user 4 is still there: a sort keeps deleted users).
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"USER 1", "USER 6", "USER 5", "USER 4", "USER 3", "USER 2"}));
  // The sort keeps the previous user file under this name. User 1 has the lowest level and would
  // come last in descending order, yet the list above has that user first: record 1 does not take
  // part in the sort.
  EXPECT_TRUE(bbs_.dir().Exists("BBS/USERS.BAK"));
}

TEST_F(MaintenanceScreensTest, ASortThatFailsSaysSoWithOneToneAndChangesNoFile) {
  const auto before = bbs_.Snapshot();
  InjectFault("write", kDiskFull, 0, 1);
  // The keys choose entry A and descending order; the dump catches the message, Enter answers it,
  // and the last Esc leaves the menu that comes back.
  const Flow flow = RunScreen([] { return SortUserRecords(std::nullopt); },
                              "an{wait 100}{dump}{Enter}{wait 100}{Esc}");
  ClearFaults();
  EXPECT_EQ(flow.next, Next::kMainMenu);
  ASSERT_EQ(dumps_.size(), 1u);
  EXPECT_TRUE(dumps_[0].Contains("Sort User Records stopped: error 61")) << dumps_[0].Text(12);
  // Exactly four, so a second error tone, which would make eight, fails the test.
  EXPECT_EQ(tones_, 4u) << "the four notes of one error tone";
  EXPECT_EQ(bbs_.Snapshot(), before);
}

// The bar is moved to [B] before F1. A menu redrawn from scratch with the bar on [A] would have
// the same text, and only the comparison of the attributes would tell it apart. The first Esc
// closes the help and the second leaves the menu.
TEST_F(MaintenanceScreensTest, F1AtTheSortMenuShowsHelpAndPutsTheMenuBack) {
  RunScreen([] { return SortUserRecords(std::nullopt); },
            "{Down}{dump}{F1}{wait 1}{dump}{Esc}{wait 1}{dump}{Esc}");
  ASSERT_EQ(dumps_.size(), 3u);
  EXPECT_NE(dumps_[1].text, dumps_[0].text) << "the help frame over the menu";
  EXPECT_EQ(dumps_[2].text, dumps_[0].text);
  EXPECT_EQ(dumps_[2].attrs, dumps_[0].attrs);
}

TEST_F(MaintenanceScreensTest, EscAtTheSortMenuOrItsQuestionChangesNoFile) {
  const auto before = bbs_.Snapshot();
  // One Esc leaves the menu. After an entry is chosen, by its letter or by Enter on the bar, the
  // first Esc only gives up the question and a second is needed to leave the menu.
  for (const char* script : {"{Esc}", "a{Esc}{Esc}", "{Down}{Enter}{Esc}{Esc}"}) {
    EXPECT_EQ(RunScreen([] { return SortUserRecords(std::nullopt); }, script).next,
              Next::kMainMenu);
    EXPECT_FALSE(ran_out_) << script;
    EXPECT_EQ(bbs_.Snapshot(), before) << script;
  }
}

TEST_F(MaintenanceScreensTest, ThePackAsksFirstAndOnlyYGoesAhead) {
  const auto before = bbs_.Snapshot();
  // Enter accepts the N that the dump below shows as the answer on offer, and x stands for a key
  // that is neither answer.
  for (const char* answer : {"{Esc}", "n", "{Enter}", "x"}) {
    RunScreen([] { return PackUsers(true); }, std::string("{dump}") + answer, false);
    EXPECT_EQ(bbs_.Snapshot(), before) << answer;
  }
  EXPECT_EQ(dumps_.front().TextAt(7, 37, 8), "WARNING!");
  EXPECT_EQ(dumps_.front().TextAt(11, 60, 1), "N");

  // From SIG 1; the dump falls in the pause after the first pass.
  Program().current_sig = 1;
  // The four refused answers above left a dump each; without this the count of one below would
  // fail.
  dumps_.clear();
  RunScreen([] { return PackUsers(true); }, "y{wait 5}{dump}{wait 100}", false);
  EXPECT_EQ(Names(), (std::vector<std::string>{"USER 1", "USER 2", "USER 3", "USER 5", "USER 6"}));
  ASSERT_EQ(dumps_.size(), 1u);
  EXPECT_EQ(dumps_[0].TextAt(18, 11, 59),
            " WORKING - Ensure no other programs access the USERS File! ");
  EXPECT_EQ(dumps_[0].TextAt(16, 25, 16), "Writing Record #");
  EXPECT_EQ(screen_.TextAt(21, 31, 21), " Indexing Completed! ");
  EXPECT_EQ(Program().current_sig, 0) << "SIG 0 is current after a pack";
  // A second pack finds nothing to do.
  RunScreen([] { return PackUsers(true); }, "y{wait 5}{dump}", false);
  // The dumps are not cleared before this run, so the newest is taken from the back of the list.
  ASSERT_FALSE(dumps_.empty());
  EXPECT_EQ(dumps_.back().TextAt(18, 27, 26), " No Packing is Necessary! ");
}

TEST_F(MaintenanceScreensTest, ThePurgeAsksForTheDateAndLevelAndConfirmsWithTheMonthName) {
  b::Bytes users = bbs_.Read("BBS/USERS");
  // r counts records from 1, so user 2's date of the last call starts at 1 * 400 + 87 = 487.
  for (const int r : {2, 3}) {
    PutField(users.data() + (r - 1) * 400 + 87, 6, "941231");  // before 1 January 1995
  }
  users[2 * 400 + 107] = 25;  // user 3 at level 25: kept
  bbs_.Write("BBS/USERS", users);

  // An incomplete date, an empty level and N change nothing. (A field flushes the keyboard when
  // it is left, so the keys of the next one come a tick later; six digits fill the date field
  // and leave it.)
  const auto before = bbs_.Snapshot();
  // The first script leaves the date two digits short, and the third leaves the level empty. The
  // last two go as far as the confirmation and refuse it there, with both fields filled in.
  for (const char* script :
       {"0101{Enter}", "{Esc}", "010195{wait 1}{Enter}", "010195{wait 1}{Esc}",
        "010195{wait 1}20{Enter}{wait 1}n", "010195{wait 1}20{Enter}{wait 1}{Esc}"}) {
    RunScreen([] { return PurgeUsers(); }, script, false);
    EXPECT_FALSE(ran_out_) << script;
    EXPECT_EQ(bbs_.Snapshot(), before) << script;
  }
  // User 2, at level 12 and last called on 31 December 1994, matches both conditions. Users 5 and
  // 6 are below level 20 as well, so only their call dates keep them.
  RunScreen([] { return PurgeUsers(); }, "010195{wait 1}20{Enter}{wait 1}{dump}y{wait 200}", false);
  ASSERT_EQ(dumps_.size(), 1u);
  EXPECT_EQ(dumps_[0].TextAt(17, 11, 58),
            "Purge all users who last called prior to 01 Jan 95 & whose");
  EXPECT_EQ(dumps_[0].TextAt(18, 11, 39), "security level is less than 20 (Y,N)? N");
  // User 2 is purged and the pack removes it with user 4, which was marked before.
  EXPECT_EQ(Names(), (std::vector<std::string>{"USER 1", "USER 3", "USER 5", "USER 6"}));
}

TEST_F(MaintenanceScreensTest, NoUserMatchingThePurgeLeavesTheFileAndSaysSo) {
  const auto before = bbs_.Snapshot();
  // Every user is below level 99, so the date alone, 1 January 1990, has to keep them all.
  RunScreen([] { return PurgeUsers(); }, "010190{wait 1}99{Enter}{wait 1}y{wait 1}{dump}", false);
  ASSERT_EQ(dumps_.size(), 1u);
  EXPECT_EQ(dumps_[0].TextAt(19, 25, 25), "Purging: No Users Purged!");
  EXPECT_EQ(bbs_.Snapshot(), before);
  EXPECT_GE(tones_, 4u);
}

TEST_F(MaintenanceScreensTest, IndexFilesAndPhoneFormatsShowTheirProgress) {
  RunScreen([] { return CreateIndexFilesFromMenu(); }, "{wait 100}", false);
  EXPECT_EQ(screen_.TextAt(21, 31, 21), " Indexing Completed! ");
  // The heading takes 10 columns and the 26 letters two each, which makes the 52. The last
  // letter's trailing space is part of the comparison.
  EXPECT_EQ(screen_.TextAt(19, 10, 10 + 52),
            "Indexing: A B C D E F G H I J K L M N O P Q R S T U V W X Y Z ");
  EXPECT_EQ(screen_.TextAt(16, 21, 36), "    Creating Alias Name Index File :");
  // Each index has an entry of 27 bytes for every record, deleted user 4 included: 6 * 27 = 162
  // bytes.
  EXPECT_EQ(bbs_.Read("BBS/IDX/QXPNDX.U").size(), 6u * 27);
  EXPECT_EQ(bbs_.Read("BBS/USERS.IDX").size(), 6u * 27);

  b::Bytes users = bbs_.Read("BBS/USERS");
  PutField(users.data() + 61, 13, "(800)555-1212");
  bbs_.Write("BBS/USERS", users);
  // The script is empty because the operation rewrites the file without asking for a key.
  RunScreen([] { return StandardizePhoneFormats(); }, "", true);
  EXPECT_EQ(screen_.TextAt(18, 35, 10), "Working...");
  EXPECT_EQ(FieldText(bbs_.Read("BBS/USERS").data() + 61, 13), " 800 555-1212");
}

TEST_F(MaintenanceScreensTest, AnIndexFileNotWrittenEndsTheProgramAndUsersNotReadGoesBack) {
  // Three bytes that no index build would produce stand in for the old index, so any overwriting
  // shows.
  bbs_.Write("BBS/IDX/QXPNDX.U", {1, 2, 3});
  const auto before = bbs_.Snapshot();
  InjectFault("write", kDiskFull);
  const Flow ended = RunScreen([] { return CreateIndexFilesFromMenu(); }, "{wait 100}", false);
  ClearFaults();
  // A failed write of the index files ends the program with status 1, whereas a user file that
  // cannot be read, further down, leads back to the main menu.
  EXPECT_EQ(ended.next, Next::kEnd);
  EXPECT_EQ(ended.exit_status, 1);
  EXPECT_EQ(screen_.TextAt(12, 1, 29), "Error writing Index Files: 61");
  EXPECT_EQ(bbs_.Snapshot(), before) << "the old index files stay";

  // No user file: both builds say so, and the menu comes back.
  std::filesystem::remove(bbs_.Host("BBS/USERS"));
  const Flow back = RunScreen([] { return CreateIndexFilesFromMenu(); }, "{wait 100}", false);
  EXPECT_EQ(back.next, Next::kMainMenu);
  EXPECT_TRUE(screen_.Contains("Error opening userfile in Index..."));
  EXPECT_TRUE(screen_.Contains("Error Reading Users: 53"));
  EXPECT_EQ(bbs_.Read("BBS/IDX/QXPNDX.U"), (b::Bytes{1, 2, 3}));
}

TEST_F(MaintenanceScreensTest, EveryOperationRefusesWhileANodeHasACaller) {
  NodeInUse();
  // Taken after NodeInUse, which itself writes NODEINFO.DAT and would otherwise show up as a
  // change.
  const auto before = bbs_.Snapshot();
  const std::vector<std::function<Flow()>> operations = {
      [] { return CreateIndexFilesFromMenu(); }, [] { return PackUsers(true); },
      [] { return PurgeUsers(); }, [] { return SortUserRecords(std::nullopt); },
      [] { return StandardizePhoneFormats(); }};
  for (const auto& operation : operations) {
    dumps_.clear();
    // The y comes after the refusal. A pack that got past the check would take it as the go-ahead
    // and change the files.
    EXPECT_EQ(RunScreen(operation, "{wait 10}{dump}y").next, Next::kMainMenu);
    ASSERT_EQ(dumps_.size(), 1u);
    EXPECT_TRUE(dumps_[0].Contains(" ALL Nodes must be down to perform this function! "));
    EXPECT_EQ(bbs_.Snapshot(), before);
  }
}

}  // namespace
}  // namespace brmk::brmksm
