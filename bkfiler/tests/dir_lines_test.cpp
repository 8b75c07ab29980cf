// The lines of a DIR file and the names that go with it.

#include <gtest/gtest.h>

#include <string>

#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/locate_file.h"
#include "bkfiler/dirdata/sibling_path.h"

namespace brmk::bkfiler {
namespace {

TEST(DirLines, AFileLineIsKnownByTheDashesInColumns26And29Alone) {
  const struct {
    const char* line;
    bool file_line;
  } cases[] = {
      {"PKZ204G.EXE    202574  07-15-93  PKZIP 2.04g", true},
      {"                         -  -", true},  // description text of that shape starts an entry
      {"                               | 01-02-03 release notes", false},
      {"PKZ204G.EXE    202574  07/15/93", false},
      {"SHORT.ZIP        1234  07-15-", true},  // 29 characters are enough
      {"SHORT.ZIP        1234  07-15", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFileLine(c.line), c.file_line) << '"' << c.line << '"';
  }
}

TEST(DirLines, TheLineOfAFileFoundOnDiskKeepsItsColumns) {
  EXPECT_EQ(DiskFileLine("readme.txt", 1234, 1996, 5, 7),
            "README.TXT       1234  05-07-96  No Description Available");
  EXPECT_EQ(DiskFileLine("A.ZIP", 0, 2003, 12, 31),
            "A.ZIP               0  12-31-03  No Description Available");
  // A size the 7 columns cannot hold shows the largest they can, so the line stays a file line.
  const std::string big = DiskFileLine("BIG.ISO", 650'000'000, 1999, 1, 2);
  EXPECT_EQ(big, "BIG.ISO       9999999  01-02-99  No Description Available");
  EXPECT_TRUE(IsFileLine(big));
  EXPECT_TRUE(IsFileLine(kPlaceholderLine));
}

TEST(DirLines, ANewDirFileGetsTheStandardHeader) {
  const std::string separator = SeparatorLine();
  EXPECT_EQ(separator.substr(0, 10), "@X0E\xC4@X0D\xC4");
  EXPECT_EQ(separator.substr(separator.size() - 5), "@X0E\xC4");
  std::size_t rules = 0;
  for (const char c : separator) {
    rules += c == '\xC4' ? 1 : 0;
  }
  EXPECT_EQ(rules, 1u + 10 + 2 + 6 + 2 + 6 + 2 + 44 + 1);
  EXPECT_EQ(NewDirHeader(),
            "\r\n@X0B  Filename     Size      Date      Description of File Contents\r\n" +
                separator + "\r\n");
  EXPECT_FALSE(IsFileLine(separator));
}

TEST(SiblingPath, CutsTheFileNameAtItsFirstDot) {
  const struct {
    const char* dir_path;
    const char* backup;
  } cases[] = {
      {"C:\\FILES\\MAIN.DIR", "C:\\FILES\\MAIN.BAK"},
      {"C:\\FILES\\DIR1", "C:\\FILES\\DIR1.BAK"},
      {"C:\\FILES.V2\\DIR1", "C:\\FILES.V2\\DIR1.BAK"},  // a dot in a directory stays
      {"C:\\FILES.V2\\UP.LOAD.DIR", "C:\\FILES.V2\\UP.BAK"},
      {"C:MAIN.DIR", "C:MAIN.BAK"},
      {"MAIN.DIR", "MAIN.BAK"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SiblingPath(c.dir_path, ".BAK"), c.backup) << c.dir_path;
  }
  EXPECT_EQ(SiblingPath("C:\\FILES\\MAIN.DIR", ".$$$"), "C:\\FILES\\MAIN.$$$");
}

TEST(LocateFile, NamesThatAreNotOnePathComponentAreRefused) {
  // A wildcard would let a directory search find another file in the entry's place.
  for (const char* name : {"", ".", "..", "..\\SRCONFIG", "A/B", "C:X", "*.ZIP", "A?.ZIP"}) {
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  }
  EXPECT_TRUE(IsPlainFileName("PKZ204G.EXE"));
  EXPECT_EQ(PathInDirectory("C:\\FILES\\", "A.ZIP"), "C:\\FILES\\A.ZIP");
  EXPECT_EQ(PathInDirectory("C:\\FILES", "A.ZIP"), "C:\\FILES\\A.ZIP");
}

}  // namespace
}  // namespace brmk::bkfiler
