// The parts of the locate functions and of the file list that need no screen: the scan of a DIR
// file, the file specification, the log block, the /LIST tokens and lines, and the settings
// answers and file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bkfiler/file_list/list_lines.h"
#include "bkfiler/file_list/list_tokens.h"
#include "bkfiler/locate/dir_text_scan.h"
#include "bkfiler/locate/file_spec.h"
#include "bkfiler/locate/locate_log.h"
#include "bkfiler/locate/search_tables.h"
#include "bkfiler/settings/settings_answers.h"
#include "bkfiler/start/settings.h"
#include "common/text.h"
#include "console/keys.h"
#include "tests/support/dir_builders.h"
#include "tests/support/temp_dir.h"

namespace brmk::bkfiler {
namespace {

namespace b = brmk::builders;

// A DIR file in a temporary directory that stands for drive C:.
class ScanTest : public ::testing::Test {
 protected:
  // dir_ is already constructed when this body runs, although it is declared further down, so its
  // path can be used here.
  ScanTest() { setenv("BRMK_DRIVES", ("C=" + dir_.path()).c_str(), 1); }
  ~ScanTest() override { unsetenv("BRMK_DRIVES"); }

  struct Printed {
    std::string line;
    bool file_line;
    // The defaulted comparison lets a test compare whole vectors of printed lines with one
    // EXPECT_EQ.
    friend bool operator==(const Printed&, const Printed&) = default;
  };

  // Writes the text as SCAN.DIR, replacing that of an earlier call, and collects what the scan
  // hands to its callback. The tests pass the search text in upper case, whatever the case in the
  // file.
  std::vector<Printed> Scan(const std::string& text, std::string_view upper_text, ScanFor what) {
    dir_.WriteFile("SCAN.DIR", text);
    std::vector<Printed> printed;
    bool stopped = false;
    EXPECT_EQ(ScanDirText(
                  "C:\\SCAN.DIR", upper_text, what,
                  [&](std::string_view line, bool file_line) {
                    // The view is copied into a string because the results are compared after the
                    // scan has returned.
                    printed.push_back({std::string(line), file_line});
                    // The callback never asks for a stop, which is why stopped must still be false
                    // below.
                    return true;
                  },
                  stopped),
              kOk);
    EXPECT_FALSE(stopped);
    return printed;
  }

  test::TempDir dir_;
};

const std::string kPkzLine = b::DirFileLine("PKZ204G.EXE", "202574", "07-15-93", "PKZIP 2.04g");
const std::string kPkzMore = "  " + std::string(29, ' ') + "| Zip and unzip";
// Holds the search text twice in one line, as "Zip" and in "unzip", yet the line must be printed
// once.
const std::string kArjLine = b::DirFileLine("ARJ241.EXE", "1000", "11-20-94", "Like PKzip");
const std::string kZooLine = b::DirFileLine("ZOO.ZIP", "5", "01-01-90", "zoo");

TEST_F(ScanTest, TextPrintsEachEntryThatHoldsItOnceWithItsDescriptionLines) {
  const std::string text =
      b::TextLines({"", "@X0B  Filename  Size  - the header mentions zip", kPkzLine, kPkzMore,
                    "  " + std::string(29, ' ') + "| more ZIP", kArjLine,
                    "\xC4\xC4 zip in a line of lines", kZooLine});
  // The PKZ entry matches in its file line and in both description lines but appears once, whole
  // and in file order. ARJ241.EXE matches through its description alone.
  const std::vector<Printed> printed = Scan(text, "ZIP", ScanFor::kText);
  const std::vector<Printed> expected = {{kPkzLine, true},
                                         {kPkzMore, false},
                                         {"  " + std::string(29, ' ') + "| more ZIP", false},
                                         {kArjLine, true},
                                         {kZooLine, true}};
  // The header line holds "@X" and the line of lines begins above 127: neither is printed (the
  // line of lines starts an entry of its own, shown without its file line).
  EXPECT_EQ(printed, expected);
}

TEST_F(ScanTest, FileLinesPrintsOnlyTheFileLinesThatBeginWithTheText) {
  const std::string text =
      b::TextLines({"Files of the BBS", kPkzLine, kPkzMore, kArjLine, kZooLine, "pk lower case"});
  // "pk lower case" has no size or date, yet counts as a file line, so the beginning of the line
  // decides here and case does not matter.
  const std::vector<Printed> printed = Scan(text, "PK", ScanFor::kFileLines);
  // ARJ241's description mentions PK: nothing is printed for it; nor any description line.
  const std::vector<Printed> expected = {{kPkzLine, true}, {"pk lower case", true}};
  EXPECT_EQ(printed, expected);
}

TEST_F(ScanTest, AnOccurrenceAcrossABlockBoundaryIsFoundAndSmallFilesAreSkipped) {
  // "NEEDLE" runs across the boundary of the first block.
  const std::string entry = b::DirFileLine("TARGET.ZIP", "1", "01-01-90", "abc NEEDLE");
  // Places NEEDLE 3 bytes before the end of the first block: "NEE" is the end of that block and
  // "DLE" the start of the next.
  const std::size_t entry_start = kDirScanBlockBytes - entry.find("NEEDLE") - 3;
  std::string text = b::TextLines({"FILLER"});
  // The filler line takes the rest of the space; the 2 subtracted are its own line end, so the
  // entry begins exactly at entry_start.
  text += std::string(entry_start - text.size() - 2, 'x') + "\r\n";
  text += entry + "\r\n";
  // These two checks fail if a change to the block size or the line layout moves the text off the
  // boundary, where the test would prove nothing.
  ASSERT_LT(text.find("NEEDLE"), kDirScanBlockBytes);
  ASSERT_GT(text.find("NEEDLE") + 6, kDirScanBlockBytes);
  const std::vector<Printed> found = Scan(text, "NEEDLE", ScanFor::kText);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].line, entry);
  // 50 bytes or fewer: not scanned.
  EXPECT_TRUE(Scan(std::string("NEEDLE") + std::string(44, ' '), "NEEDLE", ScanFor::kText).empty());
  // 6 + 45 = 51 bytes is the smallest size that is scanned. The text has no line end, so the last
  // line is found without one.
  EXPECT_EQ(Scan(std::string("NEEDLE") + std::string(45, ' '), "NEEDLE", ScanFor::kText).size(),
            1u);
}

TEST(FileSpec, ASpecWithoutDotOrWildcardBecomesItsNameAndStarDotStar) {
  EXPECT_EQ(WidenedFileSpec("PKZ"), "PKZ*.*");
  EXPECT_EQ(WidenedFileSpec("PKZ204G.EXE"), "PKZ204G.EXE");
  // A name without a dot is cut to the 8 characters of a DOS name before the wildcards are added.
  EXPECT_EQ(WidenedFileSpec("ABCDEFGHIJ"), "ABCDEFGH*.*");
  // A single wildcard is enough to keep the specification as typed.
  EXPECT_EQ(WidenedFileSpec("PK?"), "PK?");
  EXPECT_EQ(WidenedFileSpec("*"), "*");
}

TEST(SearchTables, ANameIsSeenOnceWithoutRegardToCaseAndOverflowIsTold) {
  SeenTable table(2);
  EXPECT_FALSE(table.SeenBefore("C:\\BBS\\MAIN.LST"));
  // Trailing blanks are ignored as well as case. Asking also records the name, so the order of
  // these calls matters.
  EXPECT_TRUE(table.SeenBefore("c:\\bbs\\main.lst  "));
  EXPECT_FALSE(table.SeenBefore("C:\\BBS\\TWO.LST"));
  // Two names fill the table exactly; only a third, new name counts as overflow.
  EXPECT_FALSE(table.overflowed());
  // Past the capacity nothing more is remembered: a name met again is searched again.
  EXPECT_FALSE(table.SeenBefore("C:\\BBS\\THREE.LST"));
  EXPECT_FALSE(table.SeenBefore("C:\\BBS\\THREE.LST"));
  EXPECT_TRUE(table.overflowed());
  SearchTables tables;
  EXPECT_EQ(tables.OverflowNotice(), "");
  // The <= adds one match more than fits: the last is dropped, the size stays at the capacity and
  // the notice appears.
  for (std::size_t i = 0; i <= kMatchTableCapacity; ++i) {
    tables.AddMatch("M" + std::to_string(i));
  }
  EXPECT_EQ(tables.matches.size(), kMatchTableCapacity);
  EXPECT_NE(tables.OverflowNotice().find("500"), std::string::npos);
}

TEST(LocateLog, TwoSearchesAppendTheirBlocksInOrderByteForByte) {
  test::TempDir dir;
  const std::string log = dir.Path("conf/BKFILER.LOG");
  // The directory must exist beforehand, since appending creates the file but not its directory,
  // as the last check shows.
  dir.MakeDir("conf");
  // Single-digit values, so that the zero padding of the date and time is tested.
  const LocalDateTime first{1996, 5, 7, 9, 3, 4};
  const LocalDateTime second{2003, 12, 31, 23, 59, 58};
  ASSERT_EQ(AppendToLog(log, LogBlock({"C:\\BBS\\DL\\UTILS\\PKZ204G.ZIP"}, first, "PKZ*.*")), kOk);
  // A search without matches still writes its heading, with a count of 0 and no lines below the
  // second rule.
  ASSERT_EQ(AppendToLog(log, LogBlock({}, second, "NONE.ZIP")), kOk);
  const std::string rule(79, '\xC4');
  const std::string expected =
      " \r\n" + rule + "\r\n1 files located on 05-07-1996 at 09:03:04 matching `PKZ*.*'\r\n" +
      rule + "\r\n" + FittedText("C:\\BBS\\DL\\UTILS\\PKZ204G.ZIP", 45) + "\r\n" + " \r\n" + rule +
      "\r\n0 files located on 12-31-2003 at 23:59:58 matching `NONE.ZIP'\r\n" + rule + "\r\n";
  EXPECT_EQ(dir.ReadFile("conf/BKFILER.LOG"), expected);
  // A log in a directory that does not exist is reported.
  EXPECT_NE(AppendToLog(dir.Path("none/BKFILER.LOG"), " \r\n"), kOk);
}

TEST(ListTokens, TheOutputFileThenConferencesWithTheirExclusions) {
  // Blank, semicolon and comma each separate conferences. In "3-7/2/5/" the range is 3 to 7 and
  // the numbers between slashes, 2 and 5, are the excluded DIRs.
  const std::string typed = "/list list.txt 1-3/2/ 5;3-7/2/5/,9";
  const ListRequest request = ParseListRequest(ToUpperAscii(typed), typed);
  EXPECT_EQ(request.output, "LIST.TXT");
  const std::string host = "/LIST /srv/bbs/Files.txt 1";
  // The parser gets the line both in upper case and as typed: the plain name above comes back in
  // upper case, this path with slashes keeps its case.
  EXPECT_EQ(ParseListRequest(ToUpperAscii(host), host).output, "/srv/bbs/Files.txt");
  // Must be an ASSERT, because the loop below indexes four elements.
  ASSERT_EQ(request.conferences.size(), 4u);
  const struct {
    int first, last;
    std::vector<int> excluded;
  } expected[] = {{1, 3, {2}}, {5, 5, {}}, {3, 7, {2, 5}}, {9, 9, {}}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(request.conferences[i].range.first, expected[i].first) << i;
    EXPECT_EQ(request.conferences[i].range.last, expected[i].last) << i;
    EXPECT_EQ(request.conferences[i].excluded_dirs, expected[i].excluded) << i;
  }
  EXPECT_TRUE(IsExcluded(request.conferences[2], 5));
  EXPECT_FALSE(IsExcluded(request.conferences[2], 3));
  EXPECT_EQ(ParseListRequest("/LIST", "/LIST").output, "");
}

TEST(ListLines, ScreenCodesGoAndTitlesAreCentred) {
  // A colour code goes only with two hexadecimal digits, in either case: @X0B and @X1f are
  // removed, while @XZZ and the cut-off @X0 at the end stay. @CLS@ goes only when the second
  // argument is true.
  EXPECT_EQ(WithoutScreenCodes("@X0BFiles @X1fof @XZZ @CLS@here@X0", false),
            "Files of @XZZ @CLS@here@X0");
  EXPECT_EQ(WithoutScreenCodes("@CLS@@X0EWelcome", true), "Welcome");
  // Centred in 80 columns: the title has 27 characters, and (80 - 27) / 2 rounds down to 26. The
  // date line has 16, which gives 32.
  EXPECT_EQ(TitleLine("TEST BBS"), std::string(26, ' ') + "ALLFILES LIST FROM TEST BBS");
  EXPECT_EQ(DateLine({1996, 5, 7, 9, 3, 4}), std::string(32, ' ') + "05/07/96 @ 09:03");
  EXPECT_EQ(DirHeading("Main", 2, "Games"), "Main: 2) Games");
  EXPECT_EQ(HeadingRule("Main: 2) Games"), std::string(14, '\xCD'));
}

TEST(SettingsAnswers, EachQuestionTakesItsKeysByItsRule) {
  // Each row is a key, the value before it and the value after. The three questions differ: a
  // blank or Esc keeps a method, and Esc keeps a direction, but both turn a switch on.
  const struct {
    int key, before, after;
  } methods[] = {{'7', 2, 1},                                            // out of range: method 1
                 {'3', 1, 3},         {'0', 2, 1},         {'A', 2, 1},  // a letter counts as 0
                 {key::kEnter, 2, 2}, {key::kSpace, 3, 3}, {key::kEsc, 3, 3}, {key::kF1, 2, 2}},
    directions[] = {{'5', 0, 1},  // any digit above 0 is descending
                    {'1', 0, 1}, {'0', 1, 0}, {'A', 1, 0}, {key::kEnter, 1, 1}, {key::kEsc, 0, 0}},
    switches[] = {
        {'N', 1, 0},       {'Y', 0, 1},         {key::kSpace, 0, 1},  // a blank is above Enter: yes
        {key::kEsc, 0, 1}, {key::kEnter, 0, 0}, {key::kEnter, 1, 1},
        {key::kTab, 0, 0}, {key::kF1, 0, 0}};
  for (const auto& c : methods) {
    EXPECT_EQ(SortMethodAnswer(c.key, c.before), c.after) << c.key;
  }
  for (const auto& c : directions) {
    EXPECT_EQ(SortDirectionAnswer(c.key, c.before), c.after) << c.key;
  }
  for (const auto& c : switches) {
    EXPECT_EQ(SwitchAnswer(c.key, c.before != 0), c.after != 0) << c.key;
  }
}

TEST(WriteSettings, WritesTheTenFieldsWithEachPathInExactly35Columns) {
  test::TempDir dir;
  Settings settings;
  settings.dir_order = {3, 1};
  settings.allow_extended_memory = false;
  settings.public_upload_order = {2, 0};
  // Together with the public order {2, 0} this makes the layout visible: the record holds both
  // methods first and then both directions, so the values end in 2, 1, 0, 1.
  settings.private_upload_order = {1, 1};
  settings.archive_utility = "C:\\UTIL\\SHEZ.EXE";
  settings.gif_viewer = std::string(40, 'V');
  // An existing file must be replaced, not added to.
  dir.WriteFile("BKFILER.CFG", "old");
  ASSERT_EQ(WriteSettings(dir.Path("BKFILER.CFG"), settings), kOk);
  // 86 bytes are eight 16-bit numbers and two paths: 8 * 2 + 2 * 35. The paths therefore start at
  // 16 and at 16 + 35 = 51.
  std::string expected(86, ' ');
  // The pointer writes into the string itself, so expected must not be resized while it is in use.
  auto* p = reinterpret_cast<std::uint8_t*>(expected.data());
  // The switch that is off is stored as 0; the -1 is a field this test leaves at its default.
  const int values[] = {3, 1, 0, -1, 2, 1, 0, 1};
  for (int i = 0; i < 8; ++i) {
    PutInt16(p + 2 * i, values[i]);
  }
  PutField(p + 16, 35, "C:\\UTIL\\SHEZ.EXE");
  // The viewer path was set to 40 characters; only the first 35 reach the file, and reading it
  // back can't restore the others.
  PutField(p + 51, 35, std::string(35, 'V'));
  EXPECT_EQ(dir.ReadFile("BKFILER.CFG"), expected);
  EXPECT_FALSE(dir.Exists("BKFILER.CF$"));
  const Settings back = ReadSettings(dir.Path("BKFILER.CFG"));
  EXPECT_EQ(back.dir_order.method, 3);
  EXPECT_EQ(back.gif_viewer, std::string(35, 'V'));
  // A directory that does not exist: the failure is told, nothing is written.
  EXPECT_NE(WriteSettings(dir.Path("none/BKFILER.CFG"), settings), kOk);
}

}  // namespace
}  // namespace brmk::bkfiler
