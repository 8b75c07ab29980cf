// The locate functions, the settings dialogue and the SIG selection, each run in the bkfiler
// program on the headless console. The program is a link in the BBS's directory, so that its
// own files (BKFILER.LOG, BKFILER.CFG) are written beside it there.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "bkfiler/start/settings.h"
#include "bkfiler/tests/filer_bbs.h"
#include "common/text.h"
#include "tests/support/dir_builders.h"
#include "tests/support/headless_driver.h"

namespace brmk::bkfiler {
namespace {

namespace b = brmk::builders;
using brmk::test::HeadlessRun;
using brmk::test::ParseScreenDump;
using brmk::test::ScreenDump;
using test::FilerBbs;

class LocateProgramTest : public ::testing::Test {
 protected:
  LocateProgramTest() {
    bbs_.dir().MakeDir("bin");
    std::error_code error;
    std::filesystem::create_hard_link(BKFILER_PATH, Program(), error);
    if (error) {
      std::filesystem::copy_file(BKFILER_PATH, Program());
      std::filesystem::permissions(Program(), std::filesystem::perms::owner_all);
    }
  }

  std::string Program() const { return bbs_.Host("bin/bkfiler"); }

  // BKFILER.CFG as the file holds the settings (the encoding has its own test).
  static std::string SettingsBytes(const Settings& settings) {
    const SettingsRecord record = EncodeSettings(settings);
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
  }

  HeadlessRun Run(const std::string& script, std::map<std::string, std::string> env = {}) {
    env["BRMK_DRIVES"] = "C=" + bbs_.dir().path();
    env["XDG_CONFIG_HOME"] = bbs_.Host("config");
    return brmk::test::RunHeadless({Program()}, "{wait 1}" + script, bbs_.Host("BBS/NODE1"), env);
  }

  // Conference 2 lists UTILS.DIR of conference 0 as well (in its own DIR.LST), and a
  // conference 3 shares conference 0's DIR.LST.
  void ShareLists() {
    bbs_.dir().WriteBytes(
        "BBS/FILES/OTHER.LST",
        b::DirList({{"C:\\BBS\\FILES\\OTHER.DIR", "C:\\BBS\\DL\\UTILS\\", "Other"},
                    {"C:\\BBS\\FILES\\UTILS.DIR", "C:\\BBS\\DL\\OTHER\\", "Utilities again"}}));
    Conference main;
    main.name = "Main";
    main.dir_lst_path = "C:\\BBS\\FILES\\MAIN.LST";
    main.dlpath_lst_path = "C:\\BBS\\FILES\\MAIN.DLP";
    Conference other;
    other.name = "Other";
    other.dir_lst_path = "C:\\BBS\\FILES\\OTHER.LST";
    Conference shared = main;
    shared.name = "Shared";
    bbs_.dir().WriteBytes("BBS/SIGS/SIG0000.@@@", b::SigFile({main, Conference{}, other, shared}));
  }

  FilerBbs bbs_;
};

const std::string kPkzLine = b::DirFileLine("PKZ204G.EXE", "202574", "07-15-93", "PKZIP 2.04g");
const std::string kPkzMore = b::DirContinuationLine("Zip and unzip");
const std::string kArjLine = b::DirFileLine("ARJ241.EXE", "1000", "11-20-94", "Like PKzip");

TEST_F(LocateProgramTest, FilesOnDiskAreFoundOncePerDirectoryAndBothSearchesAreLogged) {
  ShareLists();
  for (const char* file : {"UTILS/PKZ204G.EXE", "UTILS/PKZ110.ZIP", "UTILS/README.TXT",
                           "CD/PKZIPFIX.ZIP", "GAMES/PKGAME.ZIP"}) {
    bbs_.Write(std::string("BBS/DL/") + file, "x");
  }
  const HeadlessRun run =
      Run("b{dump}pkz{Enter}{wait 40}{dump}x{dump}bPKZ204G.EXE{Enter}{wait 40}{dump}x{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 5u);
  const ScreenDump prompt = ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(prompt.TextAt(9, 10, 27), "Enter File Spec to locate? ");
  EXPECT_EQ(prompt.AttrAt(9, 37), "70");
  EXPECT_EQ(prompt.AttrAt(5, 9), "0A");

  // PKZ is PKZ*.*: the two of UTILS (named again by conference 2 and, through the shared list,
  // by conference 3, but searched once) and the one of the DLPATH.LST directory.
  const ScreenDump found = ParseScreenDump(run.dumps[1]);
  EXPECT_EQ(found.TextAt(9, 37, 3), "PKZ");
  EXPECT_EQ(found.TextAt(13, 15, 27), "C:\\BBS\\DL\\UTILS\\PKZ110.ZIP ");
  EXPECT_EQ(found.TextAt(14, 15, 28), "C:\\BBS\\DL\\UTILS\\PKZ204G.EXE ");
  EXPECT_EQ(found.TextAt(15, 15, 26), "C:\\BBS\\DL\\CD\\PKZIPFIX.ZIP ");
  EXPECT_EQ(found.TextAt(16, 15, 20), std::string(20, ' '));
  EXPECT_EQ(found.AttrAt(13, 15), "0B");
  const std::string log_path = bbs_.Host("bin/BKFILER.LOG");
  EXPECT_TRUE(found.Contains(" Appending 3 matches to `" + log_path + "' ")) << run.dumps[1];
  EXPECT_TRUE(found.Contains(" Press a Key "));
  EXPECT_TRUE(ParseScreenDump(run.dumps[2]).Contains("[B]    Locate FILE on Disk"));
  // A complete name is searched for as it is.
  const ScreenDump exact = ParseScreenDump(run.dumps[3]);
  EXPECT_EQ(exact.TextAt(13, 15, 28), "C:\\BBS\\DL\\UTILS\\PKZ204G.EXE ");
  EXPECT_EQ(exact.TextAt(14, 15, 20), std::string(20, ' '));
  EXPECT_TRUE(exact.Contains(" Appending 1 matches to `")) << run.dumps[3];

  // The log holds both blocks in order; the time is the (virtual) clock's.
  const std::string rule(79, '\xC4');
  const std::regex block(
      " \r\n" + rule +
      "\r\n(\\d+) files located on 05-15-1996 at 12:\\d\\d:\\d\\d matching `([^']*)'\r\n" + rule +
      "\r\n");
  const std::string log = bbs_.Read("bin/BKFILER.LOG");
  auto blocks = std::sregex_iterator(log.begin(), log.end(), block);
  ASSERT_NE(blocks, std::sregex_iterator()) << log;
  EXPECT_EQ((*blocks)[1], "3");
  EXPECT_EQ((*blocks)[2], "PKZ*.*");
  const std::size_t first_end = static_cast<std::size_t>(blocks->position() + blocks->length());
  EXPECT_EQ(log.substr(first_end, 3 * 47),
            FittedText("C:\\BBS\\DL\\UTILS\\PKZ110.ZIP", 45) + "\r\n" +
                FittedText("C:\\BBS\\DL\\UTILS\\PKZ204G.EXE", 45) + "\r\n" +
                FittedText("C:\\BBS\\DL\\CD\\PKZIPFIX.ZIP", 45) + "\r\n");
  ++blocks;
  ASSERT_NE(blocks, std::sregex_iterator()) << log;
  EXPECT_EQ(static_cast<std::size_t>(blocks->position()), first_end + 3 * 47);
  EXPECT_EQ((*blocks)[1], "1");
  EXPECT_EQ((*blocks)[2], "PKZ204G.EXE");
  EXPECT_EQ(log.substr(static_cast<std::size_t>(blocks->position() + blocks->length())),
            FittedText("C:\\BBS\\DL\\UTILS\\PKZ204G.EXE", 45) + "\r\n");
}

TEST_F(LocateProgramTest, PastFiveHundredMatchesTheSearchGoesOnAndSaysSoOnce) {
  for (int i = 0; i < 501; ++i) {
    bbs_.Write("BBS/DL/UTILS/F" + std::to_string(1000 + i) + ".ZIP", "x");
  }
  const HeadlessRun run = Run("bf{Enter}{wait 40}{dump}x{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 2u);
  const ScreenDump shown = ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(
      TrimRight(shown.Text(15)),
      std::string(7, ' ') + " More than 500 matches: only the first 500 are written to the log")
      << run.dumps[0];
  EXPECT_TRUE(shown.Contains(" Appending 500 matches to `")) << run.dumps[0];
  // The last match found is shown all the same.
  EXPECT_TRUE(shown.Contains("C:\\BBS\\DL\\UTILS\\F1500.ZIP")) << run.dumps[0];
  const std::string log = bbs_.Read("bin/BKFILER.LOG");
  EXPECT_NE(log.find("\r\n500 files located on "), std::string::npos);
  const std::size_t last_line = log.rfind("\r\n", log.size() - 3) + 2;
  EXPECT_EQ(log.substr(last_line), FittedText("C:\\BBS\\DL\\UTILS\\F1499.ZIP", 45) + "\r\n");
}

TEST_F(LocateProgramTest, ASpecificationThatNamesADirectoryMatchesNothing) {
  bbs_.Write("BBS/DL/GAMES/PKGAME.ZIP", "x");
  const HeadlessRun run = Run("b..\\GAMES\\*.*{Enter}{wait 40}{dump}x{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(ParseScreenDump(run.dumps[0]).Contains(" Appending 0 matches to `")) << run.dumps[0];
}

TEST_F(LocateProgramTest, FileLinesBeginningWithTheTextAreListedAndSharedDirFilesSkipped) {
  ShareLists();
  bbs_.Write("BBS/FILES/UTILS.DIR",
             b::TextLines({"", "  Utilities", kPkzLine, kPkzMore, kArjLine}));
  const HeadlessRun run = Run("cpk{Enter}{wait 5}{dump}x{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 2u);
  const ScreenDump screen = ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(screen.TextAt(2, 26, 29), " Scanning DIR Files for `PK' ");
  EXPECT_EQ(screen.AttrAt(2, 26), "4E");
  EXPECT_EQ(screen.AttrAt(2, 51), "4A");  // the text itself
  EXPECT_EQ(screen.AttrAt(2, 53), "4E");
  const std::vector<std::string> expected = {
      "Scanning: C:\\BBS\\FILES\\UTILS.DIR",
      kPkzLine,
      "Scanning: C:\\BBS\\FILES\\GAMES.DIR",
      "Scanning: C:\\BBS\\FILES\\OTHER.DIR",
      "Skipping Duplicate DIR File: C:\\BBS\\FILES\\UTILS.DIR",
      ""};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int row = 4 + static_cast<int>(i);
    EXPECT_EQ(TrimRight(screen.TextAt(row, 2, 78)), expected[i]) << row;
  }
  EXPECT_EQ(screen.AttrAt(4, 2), "0A");
  EXPECT_EQ(screen.AttrAt(8, 2), "0C");
  // The file line in the editor's colours, one column to the right.
  EXPECT_EQ(screen.AttrAt(5, 2), "0E");
  EXPECT_EQ(screen.AttrAt(5, 16), "0A");
  EXPECT_EQ(screen.AttrAt(5, 25), "0F");
  EXPECT_EQ(screen.AttrAt(5, 33), "0B");
}

TEST_F(LocateProgramTest, TextShowsEveryEntryHoldingItWithEachOccurrenceHighlighted) {
  bbs_.Write("BBS/FILES/UTILS.DIR", b::TextLines({"", kPkzLine, kPkzMore, kArjLine}));
  const HeadlessRun run = Run("d{dump}zip{Enter}{wait 5}{dump}x{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 3u);
  const ScreenDump prompt = ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(prompt.TextAt(13, 10, 37), "Enter Text to search DIR files for ? ");
  EXPECT_EQ(prompt.AttrAt(13, 47), "70");
  EXPECT_EQ(prompt.AttrAt(13, 76), "70");
  const ScreenDump screen = ParseScreenDump(run.dumps[1]);
  EXPECT_EQ(TrimRight(screen.TextAt(5, 2, 78)), kPkzLine);
  EXPECT_EQ(TrimRight(screen.TextAt(6, 2, 78)), kPkzMore);
  EXPECT_EQ(TrimRight(screen.TextAt(7, 2, 78)), kArjLine);
  // "PKZIP", "Zip" and "PKzip": each "zip" in any case in the value attribute.
  const int pkzip = 2 + static_cast<int>(kPkzLine.find("ZIP 2"));
  const int zip = 2 + static_cast<int>(kPkzMore.find("Zip"));
  const int pk_zip = 2 + static_cast<int>(kArjLine.find("zip"));
  EXPECT_EQ(screen.AttrAt(5, pkzip), "71");
  EXPECT_EQ(screen.AttrAt(5, pkzip + 2), "71");
  EXPECT_EQ(screen.AttrAt(5, pkzip + 3), "0B");
  EXPECT_EQ(screen.AttrAt(5, 3), "0E");  // "PKZ204G" holds "Z2", not "ZIP"
  EXPECT_EQ(screen.AttrAt(6, zip), "71");
  EXPECT_EQ(screen.AttrAt(6, zip + 3), "03");
  EXPECT_EQ(screen.AttrAt(7, pk_zip), "71");
  // GAMES.DIR: ZEBRA.ZIP and its line "more about ZEBRA.ZIP".
  EXPECT_EQ(TrimRight(screen.TextAt(8, 2, 78)), "Scanning: C:\\BBS\\FILES\\GAMES.DIR");
  EXPECT_EQ(screen.TextAt(9, 2, 9), "ZEBRA.ZIP");
  EXPECT_EQ(screen.AttrAt(9, 8), "71");
  EXPECT_EQ(TrimRight(screen.TextAt(10, 2, 78)), b::DirContinuationLine("more about ZEBRA.ZIP"));
}

TEST_F(LocateProgramTest, ThePrintedLinesPauseEveryNineteenAndEscEndsTheSearch) {
  std::vector<std::string> lines = {""};
  for (int i = 0; i < 40; ++i) {
    lines.push_back(b::DirFileLine("F" + std::to_string(i) + ".ZIP", "1", "01-01-90", "zip"));
  }
  bbs_.Write("BBS/FILES/UTILS.DIR", b::TextLines(lines));
  const HeadlessRun run = Run("dzip{Enter}{dump}{Enter}{dump}{Esc}{wait 5}{dump}x{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 4u);
  const ScreenDump first = ParseScreenDump(run.dumps[0]);
  // "Scanning: UTILS.DIR" and 18 entries, then the pause.
  EXPECT_EQ(first.TextAt(24, 19, 41), " Press ENTER to continue or ESC to Abort ");
  EXPECT_EQ(first.AttrAt(24, 19), "4E");
  EXPECT_EQ(first.TextAt(22, 2, 8), "F17.ZIP ");
  EXPECT_EQ(first.TextAt(23, 2, 10), "          ");
  // Enter: 19 more lines, the window scrolled to show the last 20.
  const ScreenDump second = ParseScreenDump(run.dumps[1]);
  EXPECT_EQ(second.TextAt(23, 2, 8), "F36.ZIP ");
  EXPECT_EQ(second.TextAt(4, 2, 8), "F17.ZIP ");
  EXPECT_EQ(second.TextAt(24, 19, 41), " Press ENTER to continue or ESC to Abort ");
  // Esc at the second pause ends the search: nothing of GAMES.DIR is shown.
  const ScreenDump ended = ParseScreenDump(run.dumps[2]);
  EXPECT_FALSE(ended.Contains("GAMES.DIR"));
  EXPECT_TRUE(ended.Contains(" Press a Key "));
}

TEST_F(LocateProgramTest, TheDefaultsDialogueAppliesEachAnswerRuleAndWritesTheFile) {
  Settings old;
  old.dir_order = {3, 0};
  old.allow_extended_memory = false;
  old.public_upload_order = {2, 0};
  old.private_upload_order = {3, 1};
  old.archive_utility = "OLD.EXE";
  bbs_.Write("bin/BKFILER.CFG", SettingsBytes(old));
  // "7" at a method is 1; "5" at a direction is 1; Enter and Esc keep a value; a blank turns
  // a switch on; the archive path gets 40 characters typed over it, the GIF viewer none.
  const std::string typed = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
  const HeadlessRun run =
      Run("e{dump}75{Enter}1{Esc}0 {dump}{Enter}" + typed + "{Enter}{Esc}{dump}{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 4u);
  const ScreenDump first = ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(first.TextAt(2, 26, 28), " Configure BKFILER Defaults ");
  EXPECT_EQ(first.AttrAt(2, 26), "03");
  EXPECT_EQ(first.TextAt(5, 10, 45), "Select sorting method for DIR Files (1,2,3): ");
  EXPECT_EQ(first.TextAt(5, 55, 1), "3");
  EXPECT_EQ(first.AttrAt(5, 55), "4F");
  EXPECT_EQ(first.TextAt(8, 17, 46), " (1) Filename   (2) File Size   (3) File Date ");
  EXPECT_EQ(first.AttrAt(8, 17), "4E");
  const ScreenDump switches = ParseScreenDump(run.dumps[1]);
  EXPECT_EQ(switches.TextAt(9, 54, 1), "Y");
  EXPECT_EQ(switches.AttrAt(9, 54), "0A");
  EXPECT_EQ(switches.TextAt(12, 14, 7), std::string(7, ' '));  // its hint is gone
  EXPECT_EQ(switches.TextAt(14, 7, 7), "Enter `");             // the backup's hint waits

  Settings expected = old;
  expected.dir_order = {1, 1};
  expected.allow_extended_memory = true;
  expected.public_upload_order = {2, 1};
  expected.private_upload_order = {3, 0};
  // The field takes 35 characters; the ones typed past its end land on its last column.
  expected.archive_utility = typed.substr(0, 34) + "d";
  EXPECT_EQ(bbs_.Read("bin/BKFILER.CFG"), SettingsBytes(expected));
}

TEST_F(LocateProgramTest, ChoosingSigTwelveOpensItsSigFileInTheSameDirectory) {
  std::vector<std::string> names;
  names.reserve(40);
  for (int sig = 0; sig < 40; ++sig) {
    names.push_back("Forum " + std::to_string(sig));
  }
  bbs_.dir().WriteBytes("BBS/SIGS.DAT", b::SigList(names));
  const HeadlessRun run = Run(
      "f{dump}{PgDn}{dump}{PgUp}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}"
      "{Down}{Enter}a{dump}{Esc}{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 4u);
  const ScreenDump list = ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(list.TextAt(1, 28, 25), "Select a SIG to Configure");
  EXPECT_EQ(list.TextAt(24, 7, 68),
            "<F1>=Help. Arrow Keys & PgUp/PgDn Moves. <ENTER>=Select. <ESC>=Abort");
  EXPECT_EQ(list.TextAt(4, 6, 32), FittedText("0000 Forum 0", 32));
  EXPECT_EQ(list.AttrAt(4, 6), "0E");
  EXPECT_EQ(list.TextAt(5, 6, 12), "0001 Forum 1");
  EXPECT_EQ(list.AttrAt(5, 6), "71");
  EXPECT_EQ(list.TextAt(4, 40, 13), "0018 Forum 18");
  // PgDn: the list moves on 36 SIGs.
  const ScreenDump next = ParseScreenDump(run.dumps[1]);
  EXPECT_EQ(next.TextAt(4, 6, 13), "0036 Forum 36");
  EXPECT_EQ(next.AttrAt(4, 6), "0E");
  EXPECT_EQ(next.TextAt(8, 6, 4), "    ");
  // SIG 12's file SIG0012.@@@ holds the conference "Twelve" as its conference 3.
  const ScreenDump conferences = ParseScreenDump(run.dumps[2]);
  EXPECT_EQ(conferences.TextAt(8, 4, 14), "0003)   Twelve");
}

}  // namespace
}  // namespace brmk::bkfiler
