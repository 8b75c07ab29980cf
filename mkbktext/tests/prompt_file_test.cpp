#include "mkbktext/prompt_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/errors.h"
#include "common/files.h"
#include "tests/support/temp_dir.h"

namespace brmk::mkbktext {
namespace {

constexpr std::size_t kFileBytes = 49120;

std::string Record(const std::string& file_bytes, int record_number) {
  return file_bytes.substr((record_number - 1) * kPromptRecordBytes, kPromptRecordBytes);
}

std::string AsText(const PromptRecord& record) {
  return std::string(record.begin(), record.end());
}

std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// What a freshly created file holds in record n, worked out from the table's rules: a right-
// justified default aligned at its maximum length, which is 80 for a hidden record that the
// file gained when it was brought to size.
std::string ExpectedCreatedRecord(int n) {
  std::string text(DefaultText(n));
  if (IsRightJustified(n)) {
    std::size_t width = IsHidden(n) ? 80 : BuiltInPrompt(n).max_length_chars;
    if (text.size() < width) {
      text.insert(0, width - text.size(), ' ');
    }
  }
  return Padded(text);
}

// A file of `records` records, each filled with a byte that tells them apart, plus `tail`.
std::string PatternFile(int records, const std::string& tail = "") {
  std::string bytes;
  for (int n = 1; n <= records; ++n) {
    bytes += std::string(80, static_cast<char>('A' + n % 26));
  }
  return bytes + tail;
}

// Opens the file, brings it to size with `table`, closes it.
int OpenAndBringToSize(const std::string& path, PromptTable& table) {
  FileHandle handle = kNoHandle;
  if (int error = OpenOrCreateFile(path, handle); error != kOk) {
    return error;
  }
  int error = BringToSize(handle, table);
  if (DosError closed = CloseFile(handle); error == kOk) {
    error = closed;
  }
  return error;
}

class PromptFileTest : public ::testing::Test {
 protected:
  std::string ReadAll() const { return dir_.ReadFile("BRMKTEXT"); }
  void WriteAll(const std::string& bytes) const { dir_.WriteFile("BRMKTEXT", bytes); }

  test::TempDir dir_;
  std::string path_ = dir_.Path("BRMKTEXT");
};

TEST_F(PromptFileTest, CreatedFileHoldsEveryDefaultInItsStoredForm) {
  ASSERT_EQ(CreatePromptFile(path_), kOk);
  std::string bytes = ReadAll();
  ASSERT_EQ(bytes.size(), kFileBytes);
  for (int n = 1; n <= kPromptRecordCount; ++n) {
    EXPECT_EQ(Record(bytes, n), ExpectedCreatedRecord(n)) << "record " << n;
  }
  EXPECT_EQ(Record(bytes, 1), "Screen Cleared to Prevent Burn-in" + std::string(47, ' '));
  EXPECT_EQ(Record(bytes, 18).substr(0, 26), " 30 Seconds Until Logoff!\a");
  EXPECT_EQ(Record(bytes, 39), std::string(80, ' '));
  EXPECT_EQ(Record(bytes, 61).substr(0, 9), "Press \"G\"");
  EXPECT_EQ(Record(bytes, 229), Padded(std::string(DefaultText(229))));
  EXPECT_EQ(Record(bytes, 355), Padded(std::string(DefaultText(355))));
  // Hidden and right-justified: appended with maximum length 80, so "(-)" ends at column 80.
  EXPECT_EQ(Record(bytes, 255), std::string(77, ' ') + "(-)");
}

TEST_F(PromptFileTest, CreateReplacesAnExistingFile) {
  WriteAll(PatternFile(700));
  ASSERT_EQ(CreatePromptFile(path_), kOk);
  std::string bytes = ReadAll();
  ASSERT_EQ(bytes.size(), kFileBytes);
  EXPECT_EQ(Record(bytes, 1), ExpectedCreatedRecord(1));
}

TEST_F(PromptFileTest, CreateReportsTheFailure) {
  EXPECT_EQ(CreatePromptFile(dir_.Path("NO/SUCH/BRMKTEXT")), kPathNotFound);
  InjectFault("write", kDiskFull, 10);
  EXPECT_EQ(CreatePromptFile(path_), kDiskFull);
  ClearFaults();
}

TEST_F(PromptFileTest, OpenCreatesAMissingFileEmpty) {
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenOrCreateFile(path_, handle), kOk);
  ASSERT_EQ(CloseFile(handle), kOk);
  EXPECT_TRUE(dir_.Exists("BRMKTEXT"));
  EXPECT_EQ(ReadAll(), "");
}

TEST_F(PromptFileTest, StoredDefaultAlignsRightJustifiedTextAtTheCurrentMaximum) {
  PromptTable table;
  // Record 43: a 36-character default in a 36-character record is stored as it stands.
  EXPECT_EQ(AsText(StoredDefault(table, 43)), Padded(std::string(DefaultText(43))));
  table.SetMaxLength(43, 40);
  EXPECT_EQ(AsText(StoredDefault(table, 43)), Padded("    " + std::string(DefaultText(43))));
  // Record 255 at its built-in 55: "(-)" ends at column 55.
  EXPECT_EQ(AsText(StoredDefault(table, 255)), Padded(std::string(52, ' ') + "(-)"));
  // A left-justified default longer than its maximum is not cut.
  EXPECT_EQ(AsText(StoredDefault(table, 229)), Padded(std::string(DefaultText(229))));
}

TEST_F(PromptFileTest, ShortFileKeepsItsRecordsAndGainsTheMissingDefaults) {
  std::string old = PatternFile(600);
  WriteAll(old);
  PromptTable table;
  ASSERT_EQ(OpenAndBringToSize(path_, table), kOk);
  std::string bytes = ReadAll();
  ASSERT_EQ(bytes.size(), kFileBytes);
  EXPECT_EQ(bytes.substr(0, old.size()), old);
  for (int n = 601; n <= kPromptRecordCount; ++n) {
    EXPECT_EQ(Record(bytes, n), ExpectedCreatedRecord(n)) << "record " << n;
  }
}

TEST_F(PromptFileTest, AppendingHiddenRecordsSetsTheirMaximumTo80ForTheRun) {
  WriteAll(PatternFile(200));
  PromptTable table;
  ASSERT_EQ(OpenAndBringToSize(path_, table), kOk);
  EXPECT_EQ(table.MaxLength(39), 70);   // hidden, but already in the file
  EXPECT_EQ(table.MaxLength(213), 80);  // hidden and appended
  EXPECT_EQ(table.MaxLength(255), 80);
  EXPECT_EQ(table.MaxLength(256), 36);  // appended, not hidden
  // A reset later in the same run aligns record 255 at column 80 again.
  EXPECT_EQ(AsText(StoredDefault(table, 255)), std::string(77, ' ') + "(-)");

  // In a later run the file is full size, nothing is appended, and a reset aligns at 55.
  PromptTable later_run;
  ASSERT_EQ(OpenAndBringToSize(path_, later_run), kOk);
  EXPECT_EQ(later_run.MaxLength(255), 55);
  EXPECT_EQ(AsText(StoredDefault(later_run, 255)), Padded(std::string(52, ' ') + "(-)"));
}

TEST_F(PromptFileTest, SizesOtherThan614RecordsAreMadeRight) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;  // expected whole file
  };
  std::string full = PatternFile(614);
  std::string created_tail;
  for (int n = 601; n <= kPromptRecordCount; ++n) {
    created_tail += ExpectedCreatedRecord(n);
  }
  const Case cases[] = {
      {"700 records are cut to 614", PatternFile(700), full},
      {"a long file loses its stray tail", PatternFile(700, "xyz"), full},
      {"614 records are left alone", full, full},
      {"614 records keep their stray tail", PatternFile(614, "stray"), PatternFile(614, "stray")},
      {"a short file's stray tail is overwritten", PatternFile(600, "1234567"),
       PatternFile(600) + created_tail},
  };
  for (const Case& c : cases) {
    WriteAll(c.before);
    PromptTable table;
    ASSERT_EQ(OpenAndBringToSize(path_, table), kOk) << c.name;
    EXPECT_EQ(ReadAll(), c.after) << c.name;
  }
}

TEST_F(PromptFileTest, RecordsAreReadAndWrittenAtTheirPlace) {
  ASSERT_EQ(CreatePromptFile(path_), kOk);
  FileHandle handle = kNoHandle;
  ASSERT_EQ(OpenOrCreateFile(path_, handle), kOk);
  ASSERT_EQ(WritePromptRecord(handle, 614, RecordOf("last record")), kOk);
  ASSERT_EQ(WritePromptRecord(handle, 2, RecordOf("second")), kOk);
  PromptRecord record = RecordOf("");
  ASSERT_EQ(ReadPromptRecord(handle, 2, record), kOk);
  EXPECT_EQ(AsText(record), Padded("second"));
  ASSERT_EQ(CloseFile(handle), kOk);
  std::string bytes = ReadAll();
  ASSERT_EQ(bytes.size(), kFileBytes);
  EXPECT_EQ(Record(bytes, 2), Padded("second"));
  EXPECT_EQ(Record(bytes, 614), Padded("last record"));
  EXPECT_EQ(Record(bytes, 3), ExpectedCreatedRecord(3));
}

}  // namespace
}  // namespace brmk::mkbktext
