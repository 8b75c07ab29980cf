/*
 * Checks DOS wildcard matching, directory searches and free-space queries, the last two on real
 * files in a temporary directory. The fixture builds a small tree for drive C:, and its Search
 * helper runs First and then Next until an error ends the loop, returning the names in the order
 * found. The expected lists fix how the attribute mask filters entries and how they are ordered,
 * and injected faults show how a search reports a device failure.
 */
#include "common/dir_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/tests/temp_dir.h"

namespace brmk {
namespace {

TEST(MatchesDosWildcard, FollowsTheEightThreeRules) {
  struct Row {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Name and extension are matched as two parts. "*" alone asks for an empty extension, so it
  // takes README but not README.TXT, while "*.*" also takes names without a dot.
  const Row rows[] = {
      {"*.*", "PKZ204G.EXE", true},
      {"*.*", "README", true},  // no dot at all
      {"*.*", ".profile", true},
      {"*", "README", true},
      {"*", "README.TXT", false},  // "*" stops at the dot
      {"*.", "README", true},
      {"*.", "README.TXT", false},
      {"PKZ*.*", "pkz204g.exe", true},
      {"PKZ*.*", "PKUNZIP.EXE", false},
      {"PKZ*", "PKZ204G", true},
      {"*.EXE", "pkunzip.exe", true},
      {"*.EX", "PKUNZIP.EXE", false},
      {"*.EX?", "PKUNZIP.EXE", true},
      {"*.EX?", "PKUNZIP.EX", true},  // "?" matches nothing at the end of a part
      {"?O", "O", false},             // but not in the middle
      {"FILE?.DAT", "FILE1.DAT", true},
      {"FILE?.DAT", "FILE.DAT", true},
      {"FILE?.DAT", "FILE12.DAT", false},
      {"F*X.DAT", "FOO.DAT", true},  // what follows "*" in a part is ignored
      {"USERS", "users", true},
      {"USERS", "USERS.BAK", false},
      {"USERS.*", "USERS", true},
      {"USERS.*", "USERS.BAK", true},
      {"*.GZ", "DATA.TAR.GZ", true},  // the extension is after the last dot
      {"*.TAR", "DATA.TAR.GZ", false},
      {"???.*", "ABCD.TXT", false},
      {"???.*", "AB.TXT", true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MatchesDosWildcard(row.pattern, row.name), row.matches)
        << row.pattern << " vs " << row.name;
  }
}

class DirSearchTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    WriteHostFile("c/Files/PKZ204G.EXE", "12345");
    WriteHostFile("c/Files/pkunzip.exe", "123");
    WriteHostFile("c/Files/README", "");
    WriteHostFile("c/Files/notes.txt", "n");
    WriteHostFile("c/Files/.hidden", "h");
    std::filesystem::create_directories(Host("c/Files/SubDir"));
    // A pipe is neither a plain file nor a directory, and none of the expected lists contains it:
    // a search has to pass over it.
    mkfifo(Host("c/Files/PIPE").c_str(), 0600);
  }

  std::vector<std::string> Search(const std::string& pattern, int mask) {
    std::vector<std::string> names;
    DirSearch search;
    FoundFile found;
    for (int error = search.First(pattern, mask, found); error == kOk; error = search.Next(found)) {
      names.push_back(found.name);
    }
    // The loop stops on whatever error comes first, so this check tells the normal end of the list
    // from a real failure.
    EXPECT_EQ(LastFileError(), kFileNotFound) << pattern;
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(DirSearchTest, MasksChooseDirectoriesAndHiddenFiles) {
  // The order ignores case: byte order would put PKZ204G.EXE and README before the names in small
  // letters.
  EXPECT_EQ(Search("C:\\FILES\\*.*", 0),
            (Names{"notes.txt", "pkunzip.exe", "PKZ204G.EXE", "README"}));
  EXPECT_EQ(Search("C:\\FILES\\*.*", kAttrDirectory),
            (Names{"notes.txt", "pkunzip.exe", "PKZ204G.EXE", "README", "SubDir"}));
  EXPECT_EQ(Search("c:/files/*.*", kAttrHidden),
            (Names{".hidden", "notes.txt", "pkunzip.exe", "PKZ204G.EXE", "README"}));
  // The mask admits .hidden, but its leading dot makes "hidden" an extension, which "*" does not
  // match.
  EXPECT_EQ(Search("C:\\FILES\\*", kAttrDirectory | kAttrHidden), (Names{"README", "SubDir"}));
  EXPECT_EQ(Search("C:\\FILES\\PKZ*.*", 0), (Names{"PKZ204G.EXE"}));
  EXPECT_EQ(Search("C:\\FILES\\*.EXE", 0), (Names{"pkunzip.exe", "PKZ204G.EXE"}));
  // An exact name does not override the mask: the directory is found when kAttrDirectory is given.
  EXPECT_EQ(Search("C:\\FILES\\SUBDIR", 0), Names{});
  EXPECT_EQ(Search("C:\\FILES\\SUBDIR", kAttrDirectory), (Names{"SubDir"}));
}

TEST_F(DirSearchTest, ReportsSizeDateAndAttributes) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so these become 94 and 5.
  local.tm_year = 1994 - 1900;
  local.tm_mon = 6 - 1;
  local.tm_mday = 15;
  local.tm_hour = 13;
  local.tm_min = 45;
  local.tm_sec = 30;
  // -1 lets mktime work out whether summer time applies on that day; a fixed 0 could shift the
  // hour read back by one in June.
  local.tm_isdst = -1;
  utimbuf times{};
  times.actime = times.modtime = mktime(&local);
  ASSERT_EQ(utime(Host("c/Files/PKZ204G.EXE").c_str(), &times), 0);
  ASSERT_EQ(chmod(Host("c/Files/PKZ204G.EXE").c_str(), 0444), 0);

  DirSearch search;
  FoundFile found;
  ASSERT_EQ(search.First("C:\\FILES\\pkz204g.exe", 0, found), kOk);
  EXPECT_EQ(found.name, "PKZ204G.EXE");
  EXPECT_EQ(found.size_bytes, 5);
  EXPECT_EQ(found.attributes, kAttrReadOnly);
  EXPECT_EQ(found.year, 1994);
  EXPECT_EQ(found.month, 6);
  EXPECT_EQ(found.day, 15);
  EXPECT_EQ(found.hour, 13);
  EXPECT_EQ(found.minute, 45);
  EXPECT_EQ(found.second, 30);
  EXPECT_EQ(search.Next(found), kFileNotFound);
  EXPECT_EQ(found.name, "PKZ204G.EXE");  // left as it was

  // A second First on the same object starts a new search, even though the previous one has run
  // out.
  ASSERT_EQ(search.First("C:\\FILES\\SUBDIR", kAttrDirectory, found), kOk);
  EXPECT_EQ(found.attributes, kAttrDirectory);
  ASSERT_EQ(search.First("C:\\FILES\\.HIDDEN", kAttrHidden, found), kOk);
  EXPECT_EQ(found.attributes, kAttrHidden);
}

TEST_F(DirSearchTest, FailuresGiveErrorNumbers) {
  DirSearch search;
  FoundFile found;
  EXPECT_EQ(search.First("C:\\FILES\\*.ZIP", 0, found), kFileNotFound);
  EXPECT_EQ(search.First("C:\\NOPE\\*.*", 0, found), kPathNotFound);
  EXPECT_EQ(search.First("Q:\\*.*", 0, found), kInvalidDrive);
  EXPECT_EQ(LastFileError(), kInvalidDrive);
  InjectFault("findfirst", kDriveNotReady);
  EXPECT_EQ(search.First("C:\\FILES\\*.*", 0, found), kDriveNotReady);
  // The fault has to be lifted here, or the First that follows could not be relied on to succeed.
  ClearFaults();
  ASSERT_EQ(search.First("C:\\FILES\\*.*", 0, found), kOk);
  // With a last argument of 1 the fault strikes a single time: the first Next fails and the second
  // carries on, so a device error does not end the search.
  InjectFault("findnext", kDeviceError, 0, 1);
  EXPECT_EQ(search.Next(found), kDeviceError);
  EXPECT_EQ(search.Next(found), kOk);
}

TEST_F(DirSearchTest, FreeSpaceOfAMappedDrive) {
  EXPECT_GT(FreeDiskSpace("C:\\FILES"), 0);
  EXPECT_GT(FreeDiskSpace("C:"), 0);
  // Failure is -1, which stays distinct from the 0 of a full disk.
  EXPECT_EQ(FreeDiskSpace("Q:"), -1);
  EXPECT_EQ(FreeDiskSpace("C:\\NOPE"), -1);
}

}  // namespace
}  // namespace brmk
