// The scan of a long DIR file, made in two parts side by side, against one pass over its bytes.

#include "bkfiler/dirdata/dir_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "common/files.h"
#include "common/owned_file.h"
#include "common/tests/temp_dir.h"
#include "tests/support/dir_builders.h"

namespace brmk::bkfiler {
namespace {

namespace b = brmk::builders;

class DirScanTest : public TempDirTest {};

// More than 4 MB of entries of one to three lines, some ending in a bare LF, the last without a
// line end; `middle` is put where the middle of the file falls.
std::string LongDirText(const std::string& middle) {
  std::string text = "\r\n  The files\r\n";
  for (int i = 0; text.size() < 2'200'000; ++i) {
    text += b::DirFileLine("F" + std::to_string(i) + ".ZIP", "1", "01-01-95", "f") +
            (i % 5 == 0 ? "\n" : "\r\n");
    for (int extra = i % 3; extra > 0; --extra) {
      text += b::DirContinuationLine("more about it") + "\r\n";
    }
  }
  text += middle;
  const std::string first_half = text;
  for (int i = 0; text.size() < 2 * first_half.size(); ++i) {
    text += b::DirFileLine("G" + std::to_string(i % 700) + ".ZIP", "2", "01-01-96", "g") + "\r\n";
  }
  return text + b::DirFileLine("LAST.ZIP", "3", "01-01-97", "no line end");
}

TEST_F(DirScanTest, ALongFileScannedInTwoPartsGivesWhatOnePassGives) {
  const std::string long_line =
      b::DirFileLine("LONG.ZIP", "1", "01-01-95", "") + std::string(100'000, 'x') + "\r\n";
  // The middle falls between short lines, or in a line too long to look past.
  for (const std::string& middle : {std::string(), long_line}) {
    const std::string text = LongDirText(middle);
    WriteHostFile("c/MAIN.DIR", text);
    OwnedFile file;
    ASSERT_EQ(OpenFile("C:\\MAIN.DIR", file, /*read_only=*/true), kOk);
    DirScan scan;
    ASSERT_EQ(ScanDirFile(file.handle(), static_cast<std::int64_t>(text.size()), true, scan), kOk);
    DirScan expected;
    DirScanner one_pass(static_cast<std::int64_t>(text.size()), true, expected);
    one_pass.Take(text);
    one_pass.Finish();
    EXPECT_EQ(scan.line_count, expected.line_count) << middle.size();
    EXPECT_TRUE(scan.entry_starts == expected.entry_starts) << middle.size();
    EXPECT_EQ(scan.names, expected.names) << middle.size();
    EXPECT_GT(expected.names.size(), 700u);
  }
}

}  // namespace
}  // namespace brmk::bkfiler
