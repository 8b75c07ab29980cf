// The bkfiler program as a whole, run as a child process on the headless console.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bkfiler/tests/filer_bbs.h"
#include "common/text.h"
#include "tests/support/dir_builders.h"
#include "tests/support/headless_driver.h"

namespace brmk::bkfiler {
namespace {

namespace b = brmk::builders;
using brmk::test::HeadlessRun;
using brmk::test::ScreenDump;
using test::FilerBbs;

class ProgramTest : public ::testing::Test {
 protected:
  // Runs bkfiler in the node directory; the keys come after the start-up has read the keys
  // typed ahead.
  HeadlessRun Run(const std::vector<std::string>& arguments, const std::string& script,
                  std::map<std::string, std::string> env = {}) {
    std::vector<std::string> argv = {BKFILER_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    env["BRMK_DRIVES"] = "C=" + bbs_.dir().path();
    // BKFILER.CFG is looked for beside the executable (there is none), then here.
    env.emplace("XDG_CONFIG_HOME", bbs_.Host("config"));
    return brmk::test::RunHeadless(argv, "{wait 1}" + script, bbs_.Host("BBS/NODE1"), env);
  }
  std::string Dir(const char* name) const { return bbs_.Read(std::string("BBS/FILES/") + name); }

  static std::string Unsorted() { return FilerBbs::DirText(FilerBbs::Entries()); }
  static std::string Sorted() { return FilerBbs::DirText(FilerBbs::EntriesByName()); }

  FilerBbs bbs_;
};

TEST_F(ProgramTest, TheMainMenuShowsItsBarAndEscEndsTheProgram) {
  const HeadlessRun run = Run({}, "{dump}gh{Up}{dump}{Down}{dump}{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 4u);
  const ScreenDump menu = brmk::test::ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(menu.TextAt(2, 30, 21), "Brenmark File Utility");
  EXPECT_EQ(menu.TextAt(6, 25, 21), "[A]    Edit DIR Files");
  EXPECT_EQ(menu.TextAt(12, 32, 10), "<Reserved>");
  EXPECT_EQ(menu.AttrAt(6, 31), "0E");
  EXPECT_EQ(menu.AttrAt(6, 56), "0E");
  EXPECT_EQ(menu.AttrAt(7, 31), "70");
  EXPECT_EQ(menu.Text(25), std::string(80, ' '));
  // G and H do nothing; Up from [A] goes to [F], Down from [F] back to [A].
  const ScreenDump up = brmk::test::ParseScreenDump(run.dumps[1]);
  EXPECT_EQ(up.AttrAt(11, 31), "0E");
  EXPECT_EQ(up.AttrAt(6, 31), "70");
  EXPECT_EQ(brmk::test::ParseScreenDump(run.dumps[2]).AttrAt(6, 31), "0E");
  EXPECT_FALSE(run.Final().Contains("Brenmark"));  // the exit sequence clears the screen
}

TEST_F(ProgramTest, AMonochromeDisplayGetsTheMonochromeMenu) {
  const HeadlessRun run = Run({}, "{dump}{Esc}", {{"BRMK_DISPLAY", "mono"}});
  ASSERT_EQ(run.dumps.size(), 2u);
  const ScreenDump menu = brmk::test::ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(menu.AttrAt(6, 31), "70");
  EXPECT_EQ(menu.AttrAt(7, 31), "07");
}

TEST_F(ProgramTest, KeysTypedAheadAreConsumedAtStartUp) {
  // "E" would choose item [E]; after it the bar would stand on [E].
  const HeadlessRun run = Run({}, "{dump}{Esc}", {{"BRMK_TYPEAHEAD", "E"}});
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(brmk::test::ParseScreenDump(run.dumps[0]).AttrAt(6, 31), "0E");
}

TEST_F(ProgramTest, ASmallSrconfigEndsTheProgramWithItsMessage) {
  bbs_.Write("BBS/NODE1/SRCONFIG", std::string(400, 'x') + "\r\n");
  const HeadlessRun run = Run({}, "");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.stderr_text.find("Unable to open `SRCONFIG' file!"), std::string::npos);
  EXPECT_EQ(run.dumps.size(), 1u);
}

TEST_F(ProgramTest, TheSigOfTheCommandLineIsTheOneShown) {
  Conference fifth;
  fifth.name = "Fifth Forum";
  fifth.dir_lst_path = "C:\\BBS\\FILES\\OTHER.LST";
  bbs_.dir().WriteBytes("BBS/SIGS/SIG0005.@@@", b::SigFile({fifth}));
  const HeadlessRun run = Run({"SIG:5"}, "a{dump}{Esc}{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 2u);
  const ScreenDump list = brmk::test::ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(list.TextAt(2, 30, 21), " Select a Conference ");
  EXPECT_EQ(list.TextAt(5, 4, 33), "0000)   Fifth Forum              ");
  EXPECT_EQ(list.AttrAt(5, 4), "70");
}

TEST_F(ProgramTest, AConferenceWithoutFilesCannotBeChosen) {
  const HeadlessRun run = Run({}, "a{Down}{Enter}{dump}{Esc}{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 2u);
  const ScreenDump list = brmk::test::ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(list.TextAt(6, 4, 33), "0001)   No Files This Conference ");
  EXPECT_EQ(list.AttrAt(6, 4), "70");
  EXPECT_EQ(list.TextAt(7, 4, 13), "0002)   Other");
  EXPECT_EQ(list.TextAt(24, 12, 37), "ESC=Abort   ENTER/SPACE=Select   ↑↓→←");
}

TEST_F(ProgramTest, SortNamesSigAndConferencesInAnyCase) {
  const HeadlessRun run = Run({"sig:12", "/sort", "3"}, "");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(Dir("SIG12.DIR"), Sorted());
  EXPECT_EQ(Dir("UTILS.DIR"), Unsorted());
  EXPECT_EQ(Dir("OTHER.DIR"), Unsorted());
}

TEST_F(ProgramTest, SortTakesEveryDirOfAConferenceWithItsOwnSettings) {
  // The settings: DIR files by name descending, public uploads by size ascending.
  std::string settings(86, ' ');
  auto* p = reinterpret_cast<std::uint8_t*>(settings.data());
  const int values[] = {1, 1, -1, -1, 2, 1, 0, 1};
  for (int i = 0; i < 8; ++i) {
    PutInt16(p + 2 * i, values[i]);
  }
  bbs_.Write("config/brmk/BKFILER.CFG", settings);
  const HeadlessRun run = Run({"/SORT", "0"}, "");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  const std::vector<test::DirEntryText> by_name = FilerBbs::EntriesByName();
  EXPECT_EQ(Dir("UTILS.DIR"), FilerBbs::DirText({by_name[2], by_name[1], by_name[0]}));
  EXPECT_EQ(Dir("GAMES.DIR"), Dir("UTILS.DIR"));
  const std::vector<test::DirEntryText> entries = FilerBbs::Entries();
  EXPECT_EQ(Dir("UPLOAD.DIR"), FilerBbs::DirText({entries[1], entries[0], entries[2]}));
  EXPECT_EQ(Dir("UTILS.BAK"), Unsorted());
  // The private upload DIR file does not exist: it is named and passed over.
  EXPECT_NE(run.stderr_text.find("Unable to open file: C:\\BBS\\FILES\\PRIVATE.DIR"),
            std::string::npos)
      << run.stderr_text;

  // A BKFILER.CFG of 2 bytes is not read: the defaults sort by name ascending.
  bbs_.Write("config/brmk/BKFILER.CFG", settings.substr(0, 2));
  bbs_.Write("BBS/FILES/UTILS.DIR", Unsorted());
  EXPECT_EQ(Run({"/SORT", "0"}, "").exit_status, 0);
  EXPECT_EQ(Dir("UTILS.DIR"), Sorted());
}

TEST_F(ProgramTest, AKeyPressedDuringTheSortEndsItBeforeTheNextDirFile) {
  // Conference 0's private upload DIR is missing, and its message takes time: the key comes
  // then, and conference 2 is not reached.
  const HeadlessRun run = Run({"/SORT", "0", "2"}, "{wait 5}x");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(Dir("UTILS.DIR"), Sorted());
  // Public uploads sort by name descending unless the settings say otherwise.
  const std::vector<test::DirEntryText> by_name = FilerBbs::EntriesByName();
  EXPECT_EQ(Dir("UPLOAD.DIR"), FilerBbs::DirText({by_name[2], by_name[1], by_name[0]}));
  EXPECT_EQ(Dir("OTHER.DIR"), Unsorted());
  EXPECT_NE(run.stderr_text.find("stopped by a key before C:\\BBS\\FILES\\OTHER.DIR"),
            std::string::npos)
      << run.stderr_text;
}

TEST_F(ProgramTest, FreshenRunsAtTheEndOnlyAfterAChange) {
  const std::string marker = bbs_.Host("freshen.ran");
  bbs_.Write("BBS/FRESHEN.BAT", "echo ran >> '" + marker + "'\n");
  EXPECT_EQ(Run({"/SORT", "2"}, "").exit_status, 0);
  EXPECT_FALSE(std::filesystem::exists(marker));  // a sort alone changes no entry

  // Edit DIR Files, conference 0, UTILS.DIR, with the files found on disk: one is new.
  bbs_.Write("BBS/DL/UTILS/NEWFILE.TXT", "new");
  const HeadlessRun run = Run({}, "a{Enter}{dump}{Enter}y{wait 20}{Esc}{Esc}{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_GE(run.dumps.size(), 1u);
  const ScreenDump dirs = brmk::test::ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(dirs.TextAt(2, 31, 19), " Select a DIR File ");
  EXPECT_EQ(dirs.TextAt(5, 3, 75), "0001)   " + FittedText("C:\\BBS\\DL\\UTILS\\", 30) + "  " +
                                       FittedText("Utilities", 35));
  EXPECT_EQ(dirs.AttrAt(5, 3), "70");
  EXPECT_EQ(dirs.AttrAt(6, 3), "03");
  EXPECT_EQ(dirs.TextAt(7, 3, 21), "Pub UL) C:\\BBS\\DL\\UP\\");
  EXPECT_EQ(dirs.TextAt(8, 43, 23), "SysOp's Private Uploads");
  EXPECT_NE(Dir("UTILS.DIR").find("NEWFILE.TXT         3  "), std::string::npos);
  EXPECT_EQ(bbs_.Read("freshen.ran"), "ran\n");
}

TEST_F(ProgramTest, StartedFromBrmksmItHandsBackAtTheEnd) {
  // A stand-in for brmksm on PATH notes what it was started with and where.
  const std::string bin = bbs_.Host("bin");
  const std::string marker = bbs_.Host("brmksm.ran");
  bbs_.Write("bin/BRMKSM", "#!/bin/sh\necho \"$(pwd) $BRMK_TYPEAHEAD\" > '" + marker + "'\n");
  chmod((bin + "/BRMKSM").c_str(), 0755);
  const std::string path = bin + ":" + std::getenv("PATH");
  const HeadlessRun run = Run({}, "{Esc}", {{"BRMK_TYPEAHEAD", "INBRMK"}, {"PATH", path}});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(bbs_.Read("brmksm.ran"), bbs_.Host("BBS/NODE1") + " \n");
}

}  // namespace
}  // namespace brmk::bkfiler
