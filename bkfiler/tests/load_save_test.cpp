// Loading and leaving a DIR file on the headless console: the messages of the load, its
// refusals, and the save or discard.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/dirdata/load_dir.h"
#include "bkfiler/dirdata/save_dir.h"
#include "bkfiler/program_state.h"
#include "bkfiler/tests/filer_bbs.h"
#include "console/console.h"
#include "tests/support/dir_builders.h"
#include "tests/support/headless_driver.h"

namespace brmk::bkfiler {
namespace {

namespace b = brmk::builders;
using brmk::test::HeadlessSession;
using test::FilerBbs;

constexpr char kUtils[] = "C:\\BBS\\FILES\\UTILS.DIR";

class LoadSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { bbs_.LoadIntoProgram(); }

  // Only the DIR file varies between tests; the download path stays that of UTILS even when
  // another file is asked for.
  LoadRequest Request(const char* dir_file = kUtils) const {
    LoadRequest request;
    request.dir_file = dir_file;
    request.download_path = "C:\\BBS\\DL\\UTILS\\";
    request.conference = 0;
    request.dir_number = 1;
    return request;
  }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(bbs_.Host(relative));
  }

  // Declared before dir_, so that the BBS is destroyed after the DirFile that was loaded from it.
  FilerBbs bbs_;
  DirFile dir_;
};

TEST_F(LoadSaveTest, ALoadShowsItsStepsAndLeavingUnchangedKeepsTheFile) {
  HeadlessSession session;
  LoadResult result;
  session.Run([&] { result = LoadDirFile(Request(), dir_); });
  ASSERT_TRUE(result.loaded);
  // Text() gives a row as a string counted from 0, while AttrAt() counts columns from 1.
  EXPECT_EQ(session.Text(8).find("Backing up `C:\\BBS\\FILES\\UTILS.DIR'..."), 21u);
  EXPECT_EQ(session.Text(10).substr(29, 19), "Counting Entries...");
  EXPECT_NE(session.Text(12).find("Lines: 8"), std::string::npos);
  // Offsets 72 to 76 are columns 73 to 77, so the attribute checked next, at column 77, is that of
  // the digit 3.
  EXPECT_EQ(session.Text(3).substr(72, 5), "    3");
  EXPECT_EQ(session.Parsed().AttrAt(3, 77), "71");
  EXPECT_EQ(session.Text(4).substr(63, 11), " Using Xms ");
  EXPECT_EQ(session.Text(14).substr(27, 23), "Generating Pointers ...");
  EXPECT_EQ(bbs_.Read("BBS/FILES/UTILS.BAK"), FilerBbs::DirText(FilerBbs::Entries()));
  ASSERT_EQ(dir_.entries.size(), 3u);

  // With the third argument false and no entry changed, nothing is asked and nothing is sorted.
  // AFailingSortLeavesTheDirFileAndShowsTheCode passes true there and reaches the sort without any
  // edit.
  EXPECT_EQ(SaveOrDiscard(dir_, {kSortByName, 0}, false, false), SaveOutcome::kUntouched);
  EXPECT_EQ(dir_.handle, kNoHandle);
  EXPECT_EQ(bbs_.Read("BBS/FILES/UTILS.DIR"), FilerBbs::DirText(FilerBbs::Entries()));
  EXPECT_FALSE(Exists("BBS/FILES/UTILS.$$$"));
}

TEST_F(LoadSaveTest, TheEndOfFileByteGoesAndASmallFileIsNotBackedUp) {
  const std::string small = b::DirFileLine("A.ZIP", "1", "01-01-95", "") + "\r\n";
  // Checks the premise of the test: the added 1 is the end-of-file byte, which counts towards the
  // size of the file on disk.
  ASSERT_LE(small.size() + 1, 36u);
  bbs_.Write("BBS/FILES/UTILS.DIR", small + "\x1A");
  HeadlessSession session;
  // An ASSERT inside the lambda leaves the lambda only; the test body goes on after a failed load.
  session.Run([&] { ASSERT_TRUE(LoadDirFile(Request(), dir_).loaded); });
  // kUntouched speaks of the entries, not of the bytes: the file has still lost its final 0x1A, as
  // the next check shows.
  EXPECT_EQ(SaveOrDiscard(dir_, {kSortByName, 0}, false, false), SaveOutcome::kUntouched);
  EXPECT_EQ(bbs_.Read("BBS/FILES/UTILS.DIR"), small);
  EXPECT_FALSE(Exists("BBS/FILES/UTILS.BAK"));
}

TEST_F(LoadSaveTest, AMissingDirFileIsRefusedBackToTheMenu) {
  HeadlessSession session;
  LoadResult result;
  session.Run([&] { result = LoadDirFile(Request("C:\\BBS\\FILES\\PRIVATE.DIR"), dir_); });
  EXPECT_FALSE(result.loaded);
  EXPECT_EQ(result.flow.next, Next::kMainMenu);
  const std::string row = session.Text(10);
  const std::size_t at = row.find(" Unable to open file: C:\\BBS\\FILES\\PRIVATE.DIR");
  ASSERT_NE(at, std::string::npos) << row;
  EXPECT_EQ(session.Parsed().AttrAt(10, static_cast<int>(at) + 1), "0E");
  // The message has 22 characters before the path, blanks included, so column at + 23 is the first
  // character of the path, which has its own attribute.
  EXPECT_EQ(session.Parsed().AttrAt(10, static_cast<int>(at) + 23), "4F");
  EXPECT_EQ(session.Tones().size(), 4u);
}

TEST_F(LoadSaveTest, AFailedBackupEndsTheProgramThroughItsExitSequence) {
  // The script dumps the screen while the error box waits for a key, then presses Enter; without
  // that key the load would not get past the box.
  HeadlessSession session("{wait 15}{dump}{Enter}");
  LoadResult result;
  // The fault has to be set before the load, since the backup is the file whose creation must
  // fail. It is cleared right after the run so that it can't reach later file operations.
  InjectFault("create", kDiskFull);
  session.Run([&] { result = LoadDirFile(Request(), dir_); });
  ClearFaults();
  EXPECT_FALSE(result.loaded);
  EXPECT_EQ(result.flow.next, Next::kExit);
  ASSERT_EQ(session.Dumps().size(), 1u);
  const brmk::test::ScreenDump shown = brmk::test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_TRUE(shown.Contains("Error 61 creating/writing `C:\\BBS\\FILES\\UTILS.BAK'"))
      << session.Dumps()[0];
  const std::string related = shown.Text(15);
  const std::size_t at = related.find("This error message is related to: Disk is full");
  ASSERT_NE(at, std::string::npos) << related;
  // The text before the reason is 34 characters long, so column at + 36 lies on the second letter
  // of "Disk".
  EXPECT_EQ(shown.AttrAt(15, static_cast<int>(at) + 36), "8F");
  EXPECT_EQ(shown.TextAt(25, 34, 13), " Press a Key ");
  EXPECT_EQ(bbs_.Read("BBS/FILES/UTILS.DIR"), FilerBbs::DirText(FilerBbs::Entries()));
}

TEST_F(LoadSaveTest, MoreThan32500LinesNeedExtendedMemory) {
  std::string text;
  // One line more than the 32,500 allowed. Even numbers give file lines and odd ones continuation
  // lines, so 0 to 32,500 makes 16,251 entries and 16,250 continuation lines.
  for (int i = 0; i < 32'501; ++i) {
    text += i % 2 == 0 ? b::DirFileLine("F" + std::to_string(i), "1", "01-01-95", "") + "\r\n"
                       : b::DirContinuationLine("x") + "\r\n";
  }
  bbs_.Write("BBS/FILES/UTILS.DIR", text);
  Program().settings.allow_extended_memory = false;
  {
    // The inner block ends this session before the second one is created for the load that
    // succeeds.
    HeadlessSession session("{wait 20}{dump}{Enter}");
    LoadResult result;
    session.Run([&] { result = LoadDirFile(Request(), dir_); });
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.flow.next, Next::kMainMenu);
    ASSERT_EQ(session.Dumps().size(), 1u);
    const brmk::test::ScreenDump shown = brmk::test::ParseScreenDump(session.Dumps()[0]);
    EXPECT_EQ(shown.TextAt(12, 9, 62),
              " Maximum lines supported is 32,500 if *not* using XMS Memory! ");
    EXPECT_EQ(shown.AttrAt(12, 9), "4E");
    EXPECT_EQ(shown.TextAt(25, 34, 13), " Press a Key ");
    // The main menu opens the defaults dialogue at once.
    EXPECT_EQ(TypeAheadQueue(), std::vector<int>{'E'});
  }
  Program().settings.allow_extended_memory = true;
  HeadlessSession session;
  session.Run([&] { ASSERT_TRUE(LoadDirFile(Request(), dir_).loaded); });
  EXPECT_EQ(dir_.line_count, 32'501);
  EXPECT_EQ(dir_.entries.size(), 16'251u);
  // This test never calls SaveOrDiscard, so it closes the loaded file itself.
  EXPECT_EQ(CloseDirFile(dir_), kOk);
}

TEST_F(LoadSaveTest, NoKeepsTheEntriesAddedFromDiskButNotTheEdits) {
  LoadRequest request = Request();
  request.include_from_disk = true;
  // Only NEW.ZIP is added: zebra.zip is already listed as ZEBRA.ZIP, and the comparison ignores
  // case.
  request.on_disk = {{"NEW.ZIP", kAttrArchive, 321, 2004, 2, 29},
                     {"zebra.zip", kAttrArchive, 1, 2003, 5, 1}};
  HeadlessSession session("{wait 10}n");
  EXPECT_FALSE(session.Run([&] {
    ASSERT_TRUE(LoadDirFile(request, dir_).loaded);
    EXPECT_TRUE(Program().dirs_changed);
    // Taken after the load, when the new entry is already in the file; this, not the original
    // text, is what a discard must leave.
    const std::string loaded = bbs_.Read("BBS/FILES/UTILS.DIR");
    EXPECT_EQ(loaded, FilerBbs::DirText(FilerBbs::Entries()) +
                          "NEW.ZIP           321  02-29-04  No Description Available\r\n");
    // Two kinds of change are made, a replaced description and a deletion, so that the discard is
    // shown to drop both.
    ASSERT_EQ(AppendEntry(dir_, 2, {b::DirFileLine("APPLE.ARJ", "90", "12-24-95", "edited")}), kOk);
    dir_.entries[0].action = kDeleteAction;
    EXPECT_EQ(SaveOrDiscard(dir_, {kSortByName, 0}, false, false), SaveOutcome::kDiscarded);
    EXPECT_EQ(bbs_.Read("BBS/FILES/UTILS.DIR"), loaded);
  }));
  EXPECT_EQ(session.Text(8).substr(9, 47), "Changes have been made.  Make these permanent? ");
  // The question takes offsets 9 to 55, 47 characters, so the echoed answer stands at 56.
  EXPECT_EQ(session.Text(8).substr(56, 1), "N");
}

TEST_F(LoadSaveTest, KeptChangesAreWrittenSortedWithoutTheDeletedEntry) {
  HeadlessSession session("{wait 10}y");
  EXPECT_FALSE(session.Run([&] {
    ASSERT_TRUE(LoadDirFile(Request(), dir_).loaded);
    // The entries are in file order after the load, so index 1 is APPLE.ARJ; in EntriesByName()
    // the same entry has index 0.
    dir_.entries[1].action = kDeleteAction;  // APPLE.ARJ
    EXPECT_EQ(SaveOrDiscard(dir_, {kSortByName, 0}, false, false), SaveOutcome::kRewritten);
  }));
  const std::vector<test::DirEntryText> by_name = FilerBbs::EntriesByName();
  EXPECT_EQ(bbs_.Read("BBS/FILES/UTILS.DIR"), FilerBbs::DirText({by_name[1], by_name[2]}));
  // The work files must be gone both beside the DIR file and in the node directory, which is the
  // current one.
  EXPECT_FALSE(Exists("BBS/FILES/UTILS.$$$"));
  EXPECT_FALSE(Exists("BBS/NODE1/QXFIL.$$$"));
  EXPECT_FALSE(Exists("BBS/NODE1/QXFIL.INX"));
}

TEST_F(LoadSaveTest, AFailingSortLeavesTheDirFileAndShowsTheCode) {
  HeadlessSession session("{wait 15}{dump}{Enter}");
  session.Run([&] {
    ASSERT_TRUE(LoadDirFile(Request(), dir_).loaded);
    // Set after the load, so that the creation of the backup can't use up the fault.
    InjectFault("create", kTooManyOpenFiles, 1);  // the engine's index file
    EXPECT_EQ(SaveOrDiscard(dir_, {kSortByName, 0}, true, false), SaveOutcome::kFailed);
    ClearFaults();
  });
  ASSERT_EQ(session.Dumps().size(), 1u);
  const brmk::test::ScreenDump shown = brmk::test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_TRUE(shown.Contains("Error 78 sorting `C:\\BBS\\FILES\\UTILS.DIR'")) << session.Dumps()[0];
  EXPECT_TRUE(shown.Contains("This error message is related to: Too many handles"));
  EXPECT_EQ(bbs_.Read("BBS/FILES/UTILS.DIR"), FilerBbs::DirText(FilerBbs::Entries()));
  // A failed sort must close the DIR file too, as the successful ways out do.
  EXPECT_EQ(dir_.handle, kNoHandle);
}

}  // namespace
}  // namespace brmk::bkfiler
