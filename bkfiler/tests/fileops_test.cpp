// The file operations of the DIR file editor: marks and their targets, and the copy, move and
// delete carried out when the DIR file is saved, on real files of the test BBS.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "bkfiler/fileops/target_append.h"
#include "bkfiler/program_state.h"
#include "bkfiler/tests/editor_fixture.h"
#include "common/files.h"
#include "tests/support/temp_dir.h"

namespace brmk::bkfiler::test {
namespace {

// Leaves the DIR file and keeps the changes: the question comes after a pause that throws
// typed keys away.
constexpr char kSaveWithY[] = "{Esc}{wait 8}y";

ino_t Inode(const std::string& host_path) {
  struct stat info {};
  return stat(host_path.c_str(), &info) == 0 ? info.st_ino : 0;
}
dev_t Device(const std::string& host_path) {
  struct stat info {};
  return stat(host_path.c_str(), &info) == 0 ? info.st_dev : 0;
}

class FileOpsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Program().settings.backup_before_editing = false;
    // The files lie in the DLPATH.LST directory, where they are found but not updated.
    bbs_.Write("BBS/DL/CD/ZEBRA.ZIP", "zebra bytes");
    bbs_.Write("BBS/DL/CD/APPLE.ARJ", "apple bytes");
  }
  void TearDown() override { ClearFaults(); }

  std::string Dir(const std::string& name) const { return bbs_.Read("BBS/FILES/" + name); }
  static std::string Entry(int i) {
    const DirEntryText e = FilerBbs::Entries()[static_cast<std::size_t>(i)];
    return b::DirFileLine(e.name, e.size, e.date, e.description) + "\r\n" +
           b::DirContinuationLine("more about " + e.name) + "\r\n";
  }
};

TEST_F(FileOpsTest, ACopyToTheCurrentDirIsNoMarkAndCtrlRRepeatsTheLastTarget) {
  bbs_.Write("BBS/FILES/OTHER.DIR", "OTHER HEADER\r\n\x1a");
  Edit("{F4}0{Enter}1{Enter}{dump}{F4}2{Enter}1{Enter}{dump}{PgDn}{C-r}{dump}" +
       std::string(kSaveWithY));
  EXPECT_EQ(Dump(0).TextAt(4, 4, 18), "   0     1  None  ");
  EXPECT_EQ(Dump(1).TextAt(4, 4, 18), "   2     1  Copy  ");
  EXPECT_EQ(Dump(2).TextAt(4, 4, 18), "   2     1  Copy  ");
  EXPECT_EQ(Program().last_mark.conference, 2);
  // Both files were copied byte for byte; both entries went to the end of OTHER.DIR, over its
  // end-of-file byte, and stay in UTILS.DIR.
  EXPECT_EQ(bbs_.Read("BBS/DL/OTHER/ZEBRA.ZIP"), "zebra bytes");
  EXPECT_EQ(bbs_.Read("BBS/DL/OTHER/APPLE.ARJ"), "apple bytes");
  EXPECT_EQ(Dir("OTHER.DIR"), "OTHER HEADER\r\n" + Entry(0) + Entry(1));
  EXPECT_EQ(Dir("UTILS.DIR"), FilerBbs::DirText(FilerBbs::EntriesByName()));
  EXPECT_EQ(bbs_.Read("BBS/DL/CD/ZEBRA.ZIP"), "zebra bytes");
}

TEST_F(FileOpsTest, AMoveRenamesWithinOneFileSystemAndCopiesAcrossTwo) {
  const std::string source = bbs_.Host("BBS/DL/CD/ZEBRA.ZIP");
  const ino_t inode = Inode(source);
  Edit("{A-m}0{Enter}2{Enter}{dump}" + std::string(kSaveWithY));
  EXPECT_EQ(Dump(0).TextAt(4, 4, 18), "   0     2  Move  ");
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_EQ(Inode(bbs_.Host("BBS/DL/GAMES/ZEBRA.ZIP")), inode);  // renamed, not copied
  EXPECT_EQ(Dir("GAMES.DIR"), FilerBbs::DirText(FilerBbs::Entries()) + Entry(0));
  EXPECT_EQ(Dir("UTILS.DIR").find("ZEBRA.ZIP"), std::string::npos);

  // GAMES on another file system (a tmpfs where there is one), else a rename that fails as it
  // does across two.
  const std::string other_fs = "/dev/shm";
  std::unique_ptr<brmk::test::TempDir> shm;
  if (Device(other_fs) != 0 && Device(other_fs) != Device(bbs_.dir().path())) {
    setenv("TMPDIR", other_fs.c_str(), 1);
    shm = std::make_unique<brmk::test::TempDir>();
    unsetenv("TMPDIR");
    std::filesystem::remove_all(bbs_.Host("BBS/DL/GAMES"));
    std::filesystem::create_directory_symlink(shm->path(), bbs_.Host("BBS/DL/GAMES"));
  } else {
    InjectFault("rename", kRenameAcrossDrives, 0, 1);
    std::filesystem::remove(bbs_.Host("BBS/DL/GAMES/ZEBRA.ZIP"));
  }
  bbs_.Write("BBS/DL/CD/ZEBRA.ZIP", "zebra bytes");
  SetUtils(FilerBbs::DirText(FilerBbs::Entries()));
  Edit("{A-m}0{Enter}2{Enter}" + std::string(kSaveWithY));
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_EQ(bbs_.Read("BBS/DL/GAMES/ZEBRA.ZIP"), "zebra bytes");
  EXPECT_NE(Inode(bbs_.Host("BBS/DL/GAMES/ZEBRA.ZIP")), inode);
  EXPECT_EQ(Dir("UTILS.DIR").find("ZEBRA.ZIP"), std::string::npos);
}

TEST_F(FileOpsTest, ACopyThatFailsPartWayLeavesNoFileAndNoEntry) {
  const std::string other_dir = Dir("OTHER.DIR");
  InjectFault("write", kDiskFull, 0, 1);  // the first write: the copy of the file
  Edit("{F4}2{Enter}1{Enter}" + std::string(kSaveWithY));
  EXPECT_FALSE(bbs_.dir().Exists("BBS/DL/OTHER/ZEBRA.ZIP"));
  EXPECT_FALSE(bbs_.dir().Exists("BBS/DL/OTHER/ZEBRA.ZIP.$$$"));
  EXPECT_EQ(Dir("OTHER.DIR"), other_dir);
  EXPECT_GE(ErrorTones(), 1);  // the error on the status line

  // A move that fails keeps its file and its entry.
  InjectFault("write", kDiskFull, 0, 1);
  InjectFault("rename", kRenameAcrossDrives, 0, 1);
  Edit("{A-m}2{Enter}1{Enter}" + std::string(kSaveWithY));
  EXPECT_EQ(bbs_.Read("BBS/DL/CD/ZEBRA.ZIP"), "zebra bytes");
  EXPECT_FALSE(bbs_.dir().Exists("BBS/DL/OTHER/ZEBRA.ZIP"));
  EXPECT_EQ(Dir("OTHER.DIR"), other_dir);
  EXPECT_NE(Dir("UTILS.DIR").find(Entry(0)), std::string::npos) << Dir("UTILS.DIR");

  // So does a move across two file systems when the copy's name cannot be synced to the disk
  // (the first sync is the copy's own).
  SetUtils(FilerBbs::DirText(FilerBbs::Entries()));
  InjectFault("rename", kRenameAcrossDrives, 0, 1);
  InjectFault("sync", kDeviceWriteFault, 1, 1);
  Edit("{A-m}2{Enter}1{Enter}" + std::string(kSaveWithY));
  EXPECT_EQ(bbs_.Read("BBS/DL/CD/ZEBRA.ZIP"), "zebra bytes");
  EXPECT_EQ(Dir("OTHER.DIR"), other_dir);
  EXPECT_NE(Dir("UTILS.DIR").find(Entry(0)), std::string::npos) << Dir("UTILS.DIR");
}

TEST_F(FileOpsTest, NoToTheOverwriteQuestionOfAMoveKeepsBothFilesAndMovesTheEntry) {
  bbs_.Write("BBS/DL/GAMES/ZEBRA.ZIP", "the games zebra");
  Edit("{A-m}0{Enter}2{Enter}" + std::string(kSaveWithY) + "{wait 12}{dump}n");
  EXPECT_TRUE(Dump(0).Contains("ZEBRA.ZIP' Exists!  Overwrite? Y")) << session_->Dumps()[0];
  EXPECT_EQ(bbs_.Read("BBS/DL/CD/ZEBRA.ZIP"), "zebra bytes");
  EXPECT_EQ(bbs_.Read("BBS/DL/GAMES/ZEBRA.ZIP"), "the games zebra");
  EXPECT_EQ(Dir("UTILS.DIR").find("ZEBRA.ZIP"), std::string::npos);
  EXPECT_EQ(Dir("GAMES.DIR"), FilerBbs::DirText(FilerBbs::Entries()) + Entry(0));
}

TEST_F(FileOpsTest, YesToTheOverwriteQuestionReplacesTheOldFileOnlyByAWholeOne) {
  const std::string source = bbs_.Host("BBS/DL/CD/ZEBRA.ZIP");
  const std::string other_dir = Dir("OTHER.DIR");
  const std::string games_dir = Dir("GAMES.DIR");
  bbs_.Write("BBS/DL/OTHER/ZEBRA.ZIP", "the other zebra");
  bbs_.Write("BBS/DL/GAMES/ZEBRA.ZIP", "the games zebra");

  // A copy and a move (across two file systems) over the old files that fail part-way leave
  // the old files, the source and the target DIR files as they were.
  InjectFault("write", kDiskFull, 0, 1);
  Edit("{F4}2{Enter}1{Enter}" + std::string(kSaveWithY) + "{wait 12}y");
  EXPECT_EQ(bbs_.Read("BBS/DL/OTHER/ZEBRA.ZIP"), "the other zebra");
  EXPECT_FALSE(bbs_.dir().Exists("BBS/DL/OTHER/ZEBRA.ZIP.$$$"));
  EXPECT_EQ(Dir("OTHER.DIR"), other_dir);
  SetUtils(FilerBbs::DirText(FilerBbs::Entries()));  // ZEBRA.ZIP first again
  InjectFault("rename", kRenameAcrossDrives, 0, 1);
  InjectFault("write", kDiskFull, 0, 1);
  Edit("{A-m}0{Enter}2{Enter}" + std::string(kSaveWithY) + "{wait 12}y");
  EXPECT_EQ(bbs_.Read("BBS/DL/GAMES/ZEBRA.ZIP"), "the games zebra");
  EXPECT_EQ(bbs_.Read("BBS/DL/CD/ZEBRA.ZIP"), "zebra bytes");
  EXPECT_EQ(Dir("GAMES.DIR"), games_dir);
  EXPECT_NE(Dir("UTILS.DIR").find(Entry(0)), std::string::npos) << Dir("UTILS.DIR");

  // A move within one file system puts the source in the old file's place.
  const ino_t inode = Inode(source);
  SetUtils(FilerBbs::DirText(FilerBbs::Entries()));
  Edit("{A-m}0{Enter}2{Enter}" + std::string(kSaveWithY) + "{wait 12}y");
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_EQ(bbs_.Read("BBS/DL/GAMES/ZEBRA.ZIP"), "zebra bytes");
  EXPECT_EQ(Inode(bbs_.Host("BBS/DL/GAMES/ZEBRA.ZIP")), inode);
  EXPECT_EQ(Dir("GAMES.DIR"), games_dir + Entry(0));
}

TEST_F(FileOpsTest, EscInTheDirFieldOpensTheDirListOfTheConferenceTyped) {
  Edit("{F4}2{Enter}{Esc}{dump}{Enter}{dump}{Esc}{wait 8}n");
  EXPECT_TRUE(Dump(0).Contains(" Select a DIR to RECEIVE the File ")) << session_->Dumps()[0];
  EXPECT_FALSE(Dump(0).Contains("Select a Conference"));
  EXPECT_EQ(Dump(1).TextAt(4, 4, 18), "   2     1  Copy  ");
}

TEST_F(FileOpsTest, ADeleteRemovesTheFileAndTheEntryAndNoKeepsEverything) {
  bbs_.Write("BBS/DL/UTILS/MANGO.LZH", std::string(45000, 'm'));
  SetFileDate(bbs_.Host("BBS/DL/UTILS/MANGO.LZH"), 1989, 7, 4);
  Edit("{A-b}{F3}{dump}{Esc}{wait 8}n");
  EXPECT_EQ(Dump(0).TextAt(4, 16, 6), "Delete");
  EXPECT_TRUE(bbs_.dir().Exists("BBS/DL/UTILS/MANGO.LZH"));
  EXPECT_EQ(Dir("UTILS.DIR"), FilerBbs::DirText(FilerBbs::Entries()));

  Edit("{A-b}{F3}" + std::string(kSaveWithY));
  EXPECT_FALSE(bbs_.dir().Exists("BBS/DL/UTILS/MANGO.LZH"));
  const std::vector<DirEntryText> by_name = FilerBbs::EntriesByName();
  EXPECT_EQ(Dir("UTILS.DIR"), FilerBbs::DirText({by_name[0], by_name[2]}));
}

TEST(TargetAppend, EveryEntryStartsOnALineOfItsOwn) {
  brmk::test::TempDir dir;
  setenv("BRMK_DRIVES", ("C=" + dir.path()).c_str(), 1);
  const struct {
    std::string before, entry, after;
  } cases[] = {
      {"", "NEW\r\n", "NEW\r\n"},                    // a missing file is created
      {"OLD\r\n\x1a", "NEW\r\n", "OLD\r\nNEW\r\n"},  // over the end-of-file byte
      {"OLD", "NEW\r\n", "OLD\r\nNEW\r\n"},          // after a line end first
      {"OLD\x1a", "NEW", "OLD\r\nNEW\r\n"},          // both, and one after the entry
      {"\x1a", "NEW\r\n", "NEW\r\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir.Path("T.DIR"));
    if (!c.before.empty()) {
      dir.WriteFile("T.DIR", c.before);
    }
    EXPECT_EQ(AppendToDirFile("C:\\T.DIR", c.entry), kOk);
    EXPECT_EQ(dir.ReadFile("T.DIR"), c.after) << c.before;
  }
  // An entry that cannot be written or synced to the disk leaves nothing behind.
  for (const char* routine : {"write", "sync"}) {
    dir.WriteFile("T.DIR", "OLD\r\n");
    InjectFault(routine, kDeviceWriteFault, 0, 1);
    EXPECT_EQ(AppendToDirFile("C:\\T.DIR", "NEW\r\n"), kDeviceWriteFault) << routine;
    EXPECT_EQ(dir.ReadFile("T.DIR"), "OLD\r\n") << routine;
    ClearFaults();
  }
  unsetenv("BRMK_DRIVES");
}

}  // namespace
}  // namespace brmk::bkfiler::test
