/*
 * Checks how DOS paths become host paths and back. Two pieces of process-wide state steer the
 * results: BRMK_DRIVES, which gives each drive its host root, and the current directory, from
 * which relative paths start. Tests set these first and then compare mapped paths and error
 * numbers with a small tree under the temporary directory. Later tests go the other way, from host
 * paths to DOS paths, and through changes of directory.
 */
#include "common/dos_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/errors.h"
#include "common/files.h"
#include "common/tests/temp_dir.h"

namespace brmk {
namespace {

class DosPathTest : public TempDirTest {
 protected:
  // The base class goes first, since the files below are written into the directory it provides.
  // The three spellings of data.txt are separate files, so the host file system must tell upper
  // from lower case.
  void SetUp() override {
    TempDirTest::SetUp();
    WriteHostFile("c/Brmk/Users", "u");
    WriteHostFile("c/Brmk/DATA.TXT", "1");
    WriteHostFile("c/Brmk/Data.txt", "2");
    WriteHostFile("c/Brmk/data.txt", "3");
    WriteHostFile("c/Brmk/Node1/SRCONFIG", "s");
  }
};

TEST_F(DosPathTest, ExistingPathsAreFoundIgnoringCase) {
  ASSERT_EQ(chdir(Host("c/Brmk/Node1").c_str()), 0);
  struct Row {
    const char* dos_path;
    int error;
    const char* host;  // under the temporary directory
  };
  // "C:BRMK\USERS" is found although the current directory is Node1, so a drive without a
  // separator starts at that drive's root. Data.TXT matches no file exactly; of the three
  // candidates DATA.TXT comes first, as 'A' sorts before 'a'. A missing last component gives
  // kFileNotFound, while a missing directory, or a file used as one, gives kPathNotFound.
  const Row rows[] = {
      {"C:\\BRMK\\USERS", kOk, "c/Brmk/Users"},
      {"c:/brmk/users", kOk, "c/Brmk/Users"},
      {"C:\\Brmk/Node1\\srconfig", kOk, "c/Brmk/Node1/SRCONFIG"},
      {"C:BRMK\\USERS", kOk, "c/Brmk/Users"},
      {"C:", kOk, "c"},
      {"C:\\", kOk, "c"},
      {"C:\\BRMK\\NODE1\\..\\USERS", kOk, "c/Brmk/Users"},
      {"C:\\..\\..\\BRMK\\.\\USERS", kOk, "c/Brmk/Users"},  // ".." stops at the drive root
      {"C:\\BRMK\\DATA.TXT", kOk, "c/Brmk/DATA.TXT"},       // exact spellings win
      {"C:\\BRMK\\Data.txt", kOk, "c/Brmk/Data.txt"},
      {"C:\\BRMK\\data.txt", kOk, "c/Brmk/data.txt"},
      {"C:\\BRMK\\Data.TXT", kOk, "c/Brmk/DATA.TXT"},  // else the first in byte order
      {"SRCONFIG", kOk, "c/Brmk/Node1/SRCONFIG"},      // the current directory
      {"..\\users", kOk, "c/Brmk/Users"},
      {"\\brmk\\users", kOk, "c/Brmk/Users"},            // the root of the current drive
      {"..\\..\\..\\BRMK\\USERS", kOk, "c/Brmk/Users"},  // and ".." stops there too
      {"C:\\BRMK\\NODE1\\", kOk, "c/Brmk/Node1"},
      {"C:\\BRMK\\USERS\\", kPathNotFound, ""},  // a trailing separator names a directory
      {"D:\\", kOk, "d"},
      {"C:\\BRMK\\NOPE", kFileNotFound, ""},
      {"C:\\NOPE\\USERS", kPathNotFound, ""},
      {"C:\\BRMK\\USERS\\X", kPathNotFound, ""},
      {"Q:\\BRMK", kInvalidDrive, ""},
      {"", kBadFileName, ""},
  };
  for (const Row& row : rows) {
    HostPath mapped = ResolveExisting(row.dos_path);
    EXPECT_EQ(mapped.error, row.error) << row.dos_path;
    // Success must reset the last error too: "D:\" follows a row that fails.
    EXPECT_EQ(LastFileError(), row.error) << row.dos_path;
    if (row.error == kOk) {
      EXPECT_EQ(mapped.path, Host(row.host)) << row.dos_path;
    }
    EXPECT_EQ(mapped.device, DeviceKind::kNone) << row.dos_path;
  }
}

TEST_F(DosPathTest, CreatedNamesKeepTheirSpellingUnlessTheFileExists) {
  struct Row {
    const char* dos_path;
    int error;
    const char* host;
  };
  // A new name keeps the spelling typed, while an existing file keeps its own, so USERS maps to
  // Users. A path ending in a separator or ".." leaves no file name to create.
  const Row rows[] = {
      {"C:\\BRMK\\New.Dat", kOk, "c/Brmk/New.Dat"},
      {"C:\\BRMK\\USERS", kOk, "c/Brmk/Users"},
      {"C:\\brmk\\node1\\srconfig", kOk, "c/Brmk/Node1/SRCONFIG"},
      {"C:\\NOPE\\X", kPathNotFound, ""},
      {"C:\\BRMK\\USERS\\X", kPathNotFound, ""},
      {"C:\\BRMK\\", kBadFileName, ""},
      {"C:\\BRMK\\..", kBadFileName, ""},
  };
  for (const Row& row : rows) {
    HostPath mapped = ResolveForCreate(row.dos_path);
    EXPECT_EQ(mapped.error, row.error) << row.dos_path;
    if (row.error == kOk) {
      EXPECT_EQ(mapped.path, Host(row.host)) << row.dos_path;
    }
  }

  // P + ".bak" and P + ".BAK" name one file.
  FileHandle handle = kNoHandle;
  // This call makes USERS.bak. The second one, in other letter case, must reopen that file, so the
  // byte written ends up under the first spelling.
  ASSERT_EQ(CreateFile("C:\\BRMK\\USERS.bak", handle), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
  ASSERT_EQ(CreateFile("C:\\BRMK\\users.BAK", handle), kOk);
  ASSERT_EQ(WriteBytes(handle, "b", 1), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
  EXPECT_EQ(ReadHostFile("c/Brmk/USERS.bak"), "b");
  EXPECT_FALSE(std::filesystem::exists(Host("c/Brmk/users.BAK")));
}

TEST_F(DosPathTest, ParentIsMappedAndTheLastComponentKeptAsWritten) {
  std::string last;
  // The last component is not looked up, so a wildcard passes through for the caller to match.
  HostPath dir = ResolveParent("c:\\brmk\\*.TXT", last);
  EXPECT_EQ(dir.error, kOk);
  EXPECT_EQ(dir.path, Host("c/Brmk"));
  EXPECT_EQ(last, "*.TXT");
  EXPECT_EQ(ResolveParent("C:\\NOPE\\*.*", last).error, kPathNotFound);
  // NUL has no parent directory and is refused, whereas LPT1 is treated as an ordinary file name.
  EXPECT_EQ(ResolveParent("NUL", last).error, kUnknownDevice);
  EXPECT_EQ(ResolveParent("LPT1", last).error, kOk);
  EXPECT_EQ(last, "LPT1");
}

TEST_F(DosPathTest, OnlyNulIsADeviceInAPathAndPrintersArePorts) {
  struct Row {
    const char* dos_path;
    DeviceKind device;
  };
  const Row rows[] = {
      {"NUL", DeviceKind::kNull},   {"nul:", DeviceKind::kNull}, {"LPT1", DeviceKind::kNone},
      {"lpt2:", DeviceKind::kNone}, {"NULL", DeviceKind::kNone},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ResolveForCreate(row.dos_path).device, row.device) << row.dos_path;
  }
  EXPECT_EQ(ResolveExisting("NUL").path, "/dev/null");
  // Removed first, so that a setting inherited from the environment cannot hide the default
  // command.
  unsetenv("BRMK_LPT1");
  EXPECT_EQ(ResolvePrinter(1).device, DeviceKind::kPrinter);
  EXPECT_EQ(ResolvePrinter(1).printer_command, std::vector<std::string>{"lp"});
  EXPECT_EQ(ResolvePrinter(0).error, kUnknownDevice);
  // A leading "|" marks a command, split at blanks; the double blank must not produce an empty
  // argument. Without the bar, as in the next setting, the value is a path and the command stays
  // empty.
  setenv("BRMK_LPT1", "|lp  -d office", 1);
  EXPECT_EQ(ResolvePrinter(1).printer_command, (std::vector<std::string>{"lp", "-d", "office"}));
  setenv("BRMK_LPT1", "/dev/usb/lp0", 1);
  HostPath printer = ResolvePrinter(1);
  EXPECT_EQ(printer.path, "/dev/usb/lp0");
  EXPECT_TRUE(printer.printer_command.empty());
  unsetenv("BRMK_LPT1");
}

TEST_F(DosPathTest, DrivesMapThroughTheSetting) {
  EXPECT_EQ(DriveRoot('C'), Host("c"));
  EXPECT_EQ(DriveRoot('d'), Host("d"));
  EXPECT_EQ(DriveRoot('E'), "");
  // The new setting replaces the old one entirely, so D: is gone. A lower-case letter is accepted
  // and the slash at the end of a root is dropped.
  setenv("BRMK_DRIVES", "c=/srv/bbs/;E=/mnt/cd", 1);
  EXPECT_EQ(DriveRoot('C'), "/srv/bbs");
  EXPECT_EQ(DriveRoot('E'), "/mnt/cd");
  EXPECT_EQ(DriveRoot('D'), "");
  unsetenv("BRMK_DRIVES");
  EXPECT_EQ(DriveRoot('C'), "/");
  EXPECT_EQ(DriveRoot('D'), "");
  // With C: at "/", a full host path behind "C:" is also a valid DOS path.
  EXPECT_EQ(ResolveExisting("C:" + Host("c/Brmk/Users")).path, Host("c/Brmk/Users"));
}

TEST_F(DosPathTest, HostPathsMapBackThroughTheLongestRoot) {
  // D: lies inside C:, so a path under c/Brmk fits both roots and the longer one must win.
  setenv("BRMK_DRIVES", ("C=" + Host("c") + ";D=" + Host("c/Brmk")).c_str(), 1);
  EXPECT_EQ(DosPathOf(Host("c/Brmk/Node1")), "D:\\Node1");
  EXPECT_EQ(DosPathOf(Host("c/Brmk")), "D:\\");
  EXPECT_EQ(DosPathOf(Host("c/Other/x")), "C:\\Other\\x");
  EXPECT_EQ(DosPathOf(Host("cx/y")), Host("cx/y"));  // a root is a prefix of whole components
  EXPECT_EQ(DosPathOf("/elsewhere"), "/elsewhere");
  unsetenv("BRMK_DRIVES");
  EXPECT_EQ(DosPathOf("/srv/bbs"), "C:\\srv\\bbs");
  // The root itself must not get a second backslash.
  EXPECT_EQ(DosPathOf("/"), "C:\\");
}

TEST_F(DosPathTest, CommandLinePathsTakeAHostPathForTheHostFile) {
  ASSERT_EQ(chdir(Host("c/Brmk/Node1").c_str()), 0);
  // A directory that exists on the host but lies under no drive root, for the row that must stay
  // unchanged.
  std::filesystem::create_directories(Host("e/f"));
  struct Row {
    std::string typed;
    std::string expected;
  };
  // A host path is converted only when its directory exists and lies on a drive; the file itself
  // may be missing, as NEWFILE is. "/BRMK/USERS" relies on the host having no /BRMK directory.
  const Row rows[] = {
      {Host("c/Brmk/Users"), "C:\\Brmk\\Users"},
      {Host("c/Brmk/Node1/../Users"), "C:\\Brmk\\Users"},
      {Host("c/Brmk/NEWFILE"), "C:\\Brmk\\NEWFILE"},  // to be created in an existing directory
      {Host("d/x"), "D:\\x"},
      {Host("e/f/x"), Host("e/f/x")},                    // on no drive: kept
      {Host("c/Brmk/NODIR/x"), Host("c/Brmk/NODIR/x")},  // names nothing on the host
      {"/BRMK/USERS", "/BRMK/USERS"},                    // a DOS path after all
      {"C:\\BRMK\\USERS", "C:\\BRMK\\USERS"},
      {"c:/brmk/users", "c:/brmk/users"},
      {"..\\USERS", "..\\USERS"},
      {"", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CommandLinePath(row.typed), row.expected) << row.typed;
  }
  // Converted or left as typed, both forms must lead to the same file.
  EXPECT_EQ(ResolveExisting(CommandLinePath(Host("c/Brmk/Users"))).path, Host("c/Brmk/Users"));
  EXPECT_EQ(ResolveExisting(CommandLinePath("/BRMK/USERS")).path, Host("c/Brmk/Users"));
}

TEST_F(DosPathTest, HostPathNoteNamesWhatWasTriedAndTheMapping) {
  const std::string mapping = "BRMK_DRIVES=C=" + Host("c") + ";D=" + Host("d");
  // Components that exist are shown in their host spelling, the rest as typed: "brmk" becomes
  // Brmk, while "nope" stays.
  EXPECT_EQ(HostPathNote("c:\\brmk\\nope\\users"),
            "  host path tried: " + Host("c/Brmk/nope/users") + " (" + mapping + ")");
  EXPECT_EQ(HostPathNote("C:\\BRMK\\USERS"),
            "  host path tried: " + Host("c/Brmk/Users") + " (" + mapping + ")");
  EXPECT_EQ(HostPathNote("q:\\x"), "  drive Q: is not mapped (" + mapping + ")");
  unsetenv("BRMK_DRIVES");
  EXPECT_EQ(HostPathNote("C:\\NOWHERE\\X"),
            "  host path tried: /NOWHERE/X (BRMK_DRIVES is not set: only C: is mapped, to /)");
}

// The host gives the current directory with symbolic links resolved; a drive root reached
// through a link still maps it back.
TEST_F(DosPathTest, DriveRootBehindASymbolicLinkMapsBack) {
  std::filesystem::create_directory_symlink(Host("c"), Host("link"));
  setenv("BRMK_DRIVES", ("C=" + Host("link")).c_str(), 1);
  ASSERT_EQ(ChangeDosDirectory("C:\\BRMK\\NODE1"), kOk);
  EXPECT_EQ(CurrentDosDirectory(), "C:\\Brmk\\Node1");
  EXPECT_EQ(DriveOf("SRCONFIG"), 'C');
  // From C:\Brmk\Node1, two ".." reach the root and the third must stay there. If it climbed on to
  // the temporary directory, "C" would match the real directory c and USERS would be found.
  EXPECT_EQ(ResolveExisting("..\\..\\..\\C\\BRMK\\USERS").error, kPathNotFound);  // not above C:
  // The path comes back through c, not through the link that BRMK_DRIVES names.
  EXPECT_EQ(ResolveExisting("\\BRMK\\USERS").path, Host("c/Brmk/Users"));
}

TEST_F(DosPathTest, ChangingDirectoryFollowsTheMapping) {
  setenv("BRMK_DRIVES", ("C=" + Host("c") + ";D=" + Host("c/Brmk")).c_str(), 1);
  ASSERT_EQ(ChangeDosDirectory("C:\\BRMK\\NODE1"), kOk);
  EXPECT_EQ(std::filesystem::current_path(), Host("c/Brmk/Node1"));
  // Entered through C:, but reported on D:, because the drive is worked out from the host
  // directory and the longest root wins.
  EXPECT_EQ(CurrentDosDirectory(), "D:\\Node1");
  EXPECT_EQ(DriveOf("X.DAT"), 'D');
  EXPECT_EQ(DriveOf("c:X.DAT"), 'C');
  EXPECT_EQ(ChangeDosDirectory(".."), kOk);
  EXPECT_EQ(CurrentDosDirectory(), "D:\\");
  // USERS exists but is a file, so it counts as a path that is not found.
  EXPECT_EQ(ChangeDosDirectory("C:\\BRMK\\USERS"), kPathNotFound);
  EXPECT_EQ(ChangeDosDirectory("C:\\NOPE"), kPathNotFound);
  EXPECT_EQ(ChangeDosDirectory("Q:\\"), kInvalidDrive);
  EXPECT_EQ(LastFileError(), kInvalidDrive);
  // None of the three failed changes may have moved the current directory.
  EXPECT_EQ(CurrentDosDirectory(), "D:\\");
}

TEST(SameNameIgnoringCase, ComparesAsciiLetters) {
  EXPECT_TRUE(SameNameIgnoringCase("QXUSERS.INF", "qxusers.inf"));
  EXPECT_FALSE(SameNameIgnoringCase("USERS", "USER"));
  // '[' and '{' differ by 0x20, just as 'A' and 'a' do, so folding case by that bit alone would
  // wrongly match them.
  EXPECT_FALSE(SameNameIgnoringCase("A[", "a{"));
  EXPECT_FALSE(SameNameIgnoringCase("\x81", "\x9a"));  // CP437 letters are left as they are
}

}  // namespace
}  // namespace brmk
