// The DIR file on disk: its scan and entry index, appends, discards and the locate rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bkfiler/dirdata/dir_file.h"
#include "bkfiler/dirdata/dir_index.h"
#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/dir_scan.h"
#include "bkfiler/dirdata/files_from_disk.h"
#include "bkfiler/dirdata/locate_file.h"
#include "bkfiler/tests/dir_file_fixture.h"
#include "common/errors.h"
#include "tests/support/dir_builders.h"

namespace brmk::bkfiler {
namespace {

namespace b = brmk::builders;

using test::kDirPath;

// Puts DIR file text on disk, runs the index, append, discard and locate functions on it, and
// compares the results with the bytes then in the file. Most cases start with Load, which fills
// dir_ from the text; later appends change both that index and the file, so the checks look at the
// two together. Entry text is cut out of the current file by the positions in the index, so a
// wrong start or end shows up as wrong text. Return codes are asserted before the results that
// depend on them.
class DirFileTest : public test::DirFileFixture {
 protected:
  // Entry numbers and byte positions both count from 1, and end is the entry's last byte, not the
  // one after it. A start of 11 and an end of 20 give substr(10, 10). The number must be from 1 to
  // entries.size().
  std::string EntryText(int entry) const {
    const DirEntry& row = dir_.entries[static_cast<std::size_t>(entry - 1)];
    return Dir().substr(static_cast<std::size_t>(row.start - 1),
                        static_cast<std::size_t>(row.end - row.start + 1));
  }
};

TEST_F(DirFileTest, EntriesRunFromOneFileLineToTheNext) {
  const std::string header = "\r\n  Files of the main board\r\n";
  const std::string first = b::DirFileLine("PKZ204G.EXE", "202574", "07-15-93", "PKZIP") + "\r\n" +
                            b::DirContinuationLine("compression") + "\r\n";
  // A description line whose columns 26 and 29 hold "-" starts an entry of its own.
  const std::string odd = std::string(25, ' ') + "-  - looks like a file line\r\n";
  // Lines that end in a bare LF are placed by their real length.
  const std::string bare = b::DirFileLine("UNIX.TAR", "77", "01-02-03", "bare") + "\n" +
                           b::DirContinuationLine("more") + "\n";
  const std::string last = b::DirFileLine("LAST.ZIP", "9", "12-31-99", "no line end");
  Load(header + first + odd + bare + last);

  EXPECT_EQ(dir_.header, header);
  // Two header lines, two of PKZ204G.EXE, one odd line, two of UNIX.TAR and the last one, which
  // counts although it has no line end.
  EXPECT_EQ(dir_.line_count, 8);
  ASSERT_EQ(dir_.entries.size(), 4u);
  EXPECT_EQ(EntryText(1), first);
  EXPECT_EQ(EntryText(2), odd);
  EXPECT_EQ(EntryText(3), bare);
  EXPECT_EQ(EntryText(4), last);
  // An inclusive end counted from 1 equals the file length when the entry runs to the last byte.
  EXPECT_EQ(dir_.entries[3].end, dir_.loaded_length);
  EXPECT_EQ(dir_.entries[1].target_conference, 3);
  EXPECT_EQ(dir_.entries[1].target_dir, 2);
  // The targets 3 and 2 set on a loaded entry do not count as an action.
  EXPECT_FALSE(HasActions(dir_));

  std::vector<std::string> lines;
  // The lines come back without their line ends, whether CR LF or a bare LF.
  ASSERT_EQ(ReadEntryLines(dir_, 3, lines), kOk);
  EXPECT_EQ(lines, (std::vector<std::string>{b::DirFileLine("UNIX.TAR", "77", "01-02-03", "bare"),
                                             b::DirContinuationLine("more")}));
}

TEST_F(DirFileTest, AFileWithoutEntriesIsAllHeader) {
  Load("just a title\r\nand a line\r\n");
  EXPECT_TRUE(dir_.entries.empty());
  EXPECT_EQ(dir_.header, "just a title\r\nand a line\r\n");
  EXPECT_EQ(dir_.line_count, 2);
}

TEST_F(DirFileTest, AnEndOfFileMarkIsCutOff) {
  const std::string text = b::DirFileLine("A.ZIP", "1", "01-01-95", "a") + "\r\n";
  WriteHostFile("c/FILES/MAIN.DIR", text + "\x1A");
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenFile(kDirPath, handle), kOk);
  // The length passed in includes the mark; the call lowers it by one along with the file.
  std::int64_t length = static_cast<std::int64_t>(text.size()) + 1;
  ASSERT_EQ(DropEndOfFileMark(handle, length), kOk);
  EXPECT_EQ(length, static_cast<std::int64_t>(text.size()));
  ASSERT_EQ(DropEndOfFileMark(handle, length), kOk);  // only one mark, and only at the end
  EXPECT_EQ(CloseFile(handle), kOk);
  EXPECT_EQ(Dir(), text);
}

TEST_F(DirFileTest, ALongEntryShowsSixteenLines) {
  std::string text = b::DirFileLine("LONG.ZIP", "1", "01-01-95", "long") + "\r\n";
  for (int i = 1; i < 20; ++i) {
    text += b::DirContinuationLine("line " + std::to_string(i)) + "\r\n";
  }
  Load(text);
  std::vector<std::string> lines;
  ASSERT_EQ(ReadEntryLines(dir_, 1, lines), kOk);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[15], b::DirContinuationLine("line 15"));
}

TEST_F(DirFileTest, AppendedEntriesGoToTheEndAndAreCutOffByADiscard) {
  const std::string text = b::DirFileLine("A.ZIP", "1", "01-01-95", "a") + "\r\n" +
                           b::DirFileLine("B.ZIP", "2", "01-01-95", "no line end");
  Load(text);
  // A number already in the index points that entry at the new text at the end of the file; its
  // old bytes stay where they were.
  ASSERT_EQ(AppendEntry(dir_, 1, {b::DirFileLine("A.ZIP", "1", "01-01-95", "edited")}), kOk);
  // One more than the current count adds an entry.
  ASSERT_EQ(AppendEntry(dir_, 3, {std::string(kPlaceholderLine), "| two"}), kOk);
  ASSERT_EQ(dir_.entries.size(), 3u);
  // The last line had no line end: it gets one, so that the appended lines start on their own.
  EXPECT_EQ(EntryText(1), b::DirFileLine("A.ZIP", "1", "01-01-95", "edited") + "\r\n");
  EXPECT_EQ(EntryText(3), std::string(kPlaceholderLine) + "\r\n| two\r\n");
  EXPECT_EQ(dir_.entries[2].end, static_cast<std::int64_t>(Dir().size()));

  ASSERT_EQ(DiscardChanges(dir_), kOk);
  EXPECT_EQ(dir_.handle, kNoHandle);
  // The discard also takes away the line end that the first append gave to B.ZIP.
  EXPECT_EQ(Dir(), text);
}

TEST_F(DirFileTest, TheFirstEntryOfAnEmptyFileBringsTheStandardHeader) {
  Load("");
  ASSERT_EQ(AppendEntry(dir_, 1, {std::string(kPlaceholderLine)}), kOk);
  EXPECT_EQ(dir_.header, NewDirHeader());
  EXPECT_EQ(Dir(), NewDirHeader() + std::string(kPlaceholderLine) + "\r\n");
  // The entry starts after the new header, which is not part of its text.
  EXPECT_EQ(EntryText(1), std::string(kPlaceholderLine) + "\r\n");
}

TEST_F(DirFileTest, AFilePutInThePlaceOfTheDirFileIsNeverWrittenOrCut) {
  const std::string text = b::DirFileLine("A.ZIP", "1", "01-01-95", "a") + "\r\n";
  Load(text);
  ASSERT_EQ(AppendEntry(dir_, 1, {"edited"}), kOk);
  // Another program writes a new DIR file and renames it into place.
  WriteHostFile("c/FILES/OTHER.$$$", "theirs\r\n");
  ASSERT_EQ(ReplaceFile("C:\\FILES\\OTHER.$$$", kDirPath), kOk);
  // The path now names another file than the one loaded, so both calls must fail before they touch
  // it.
  EXPECT_EQ(AppendEntry(dir_, 1, {"again"}), kSharingConflict);
  EXPECT_EQ(DiscardChanges(dir_), kSharingConflict);
  EXPECT_EQ(Dir(), "theirs\r\n");
}

TEST_F(DirFileTest, AFailedAppendLeavesTheFileAsItWas) {
  const std::string text = b::DirFileLine("A.ZIP", "1", "01-01-95", "a") + "\r\n";
  Load(text);
  InjectFault("write", kDiskFull);
  EXPECT_EQ(AppendEntry(dir_, 2, {"new"}), kDiskFull);
  ClearFaults();
  // The index must not grow either, or entry 2 would point past the end of the file.
  EXPECT_EQ(dir_.entries.size(), 1u);
  EXPECT_EQ(Dir(), text);
}

TEST_F(DirFileTest, FilesOnDiskThatTheDirFileLacksAreAdded) {
  const std::string text = b::DirFileLine("LISTED.ZIP", "1", "01-01-95", "listed") + "\r\n";
  // The names gathered by the scan are what the files on disk are compared with.
  Load(text, /*collect_names=*/true);
  std::vector<FoundFile> on_disk = {
      {"listed.zip", kAttrArchive, 10, 1995, 1, 1},  // listed already (names are upper case)
      {"new.arj", kAttrArchive, 4321, 2001, 3, 9},
      {"a-very-long-name.zip", kAttrArchive, 1, 2001, 3, 9},  // cannot stand in 12 columns
      {"SUBDIR", kAttrDirectory, 0, 2001, 3, 9},
      {"old.lzh", kAttrArchive, 77, 1989, 12, 25},
  };
  std::int64_t length = length_;
  int added = 0;
  ASSERT_EQ(AppendFilesFromDisk(dir_.handle, on_disk, scan_, length, added), kOk);
  // Of the five found, the listed name, the 20-character name and the directory are passed over.
  EXPECT_EQ(added, 2);
  EXPECT_EQ(Dir(), text + "NEW.ARJ          4321  03-09-01  No Description Available\r\n" +
                       "OLD.LZH            77  12-25-89  No Description Available\r\n");
  // The scan result and the length are carried forward with the appended lines: one entry was
  // there, two are new.
  EXPECT_EQ(scan_.entry_starts.size(), 3u);
  EXPECT_EQ(scan_.line_count, 3);
  EXPECT_EQ(length, static_cast<std::int64_t>(Dir().size()));
}

TEST_F(DirFileTest, AFileIsLocatedInTheDownloadPathThenInTheDlpathDirectories) {
  WriteHostFile("c/DL/MAIN/HERE.ZIP", "x");
  WriteHostFile("c/CD/TWO/THERE.ZIP", "x");
  WriteHostFile("c/CD/THREE/THERE.ZIP", "x");
  ASSERT_TRUE(
      b::WriteHostFile(Host("c/FILES/DLPATH.LST"),
                       b::DownloadPathList({"C:\\CD\\ONE\\", "C:\\CD\\TWO\\", "C:\\CD\\THREE\\"})));
  // The download path is tried first, so the list is not needed for this one.
  EXPECT_EQ(LocateFile("HERE.ZIP", "C:\\DL\\MAIN\\", "C:\\FILES\\DLPATH.LST"), "C:\\DL\\MAIN\\");
  // Case and trailing blanks do not matter. ONE lacks the file, and TWO comes before THREE in the
  // list, so the first match wins.
  EXPECT_EQ(LocateFile("there.zip   ", "C:\\DL\\MAIN\\", "C:\\FILES\\DLPATH.LST"), "C:\\CD\\TWO\\");
  EXPECT_EQ(LocateFile("GONE.ZIP", "C:\\DL\\MAIN\\", "C:\\FILES\\DLPATH.LST"), std::nullopt);
  EXPECT_EQ(LocateFile("..\\MAIN\\HERE.ZIP", "C:\\DL\\CD\\", ""), std::nullopt);
}

}  // namespace
}  // namespace brmk::bkfiler
