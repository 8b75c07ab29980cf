/*
 * Lays out a conference's file-area files: blank-filled record lists with fields written at fixed
 * offsets, and single DIR lines returned without a line ending, which TextLines can add.
 */
#include "tests/support/dir_builders.h"

#include <cstdio>

#include "common/text.h"

namespace brmk::builders {

namespace {

constexpr std::size_t kDirListRecordBytes = 96;
constexpr std::size_t kDownloadPathRecordBytes = 32;

}  // namespace

Bytes DirList(const std::vector<DirListRow>& rows) {
  Bytes bytes(rows.size() * kDirListRecordBytes, ' ');
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::uint8_t* record = bytes.data() + i * kDirListRecordBytes;
    PutField(record, 30, rows[i].dir_file);
    PutField(record + 30, 30, rows[i].download_path);
    // The fields end at byte 94, so the last byte of the record stays blank.
    PutField(record + 60, 35, rows[i].category);
  }
  return bytes;
}

Bytes DownloadPathList(const std::vector<std::string>& directories) {
  Bytes bytes(directories.size() * kDownloadPathRecordBytes, ' ');
  for (std::size_t i = 0; i < directories.size(); ++i) {
    PutField(bytes.data() + i * kDownloadPathRecordBytes, 30, directories[i]);
  }
  return bytes;
}

std::string DirFileLine(std::string_view name, std::string_view size, std::string_view date,
                        std::string_view description) {
  // Cutting the size to 7 characters first keeps the unsigned padding count below from wrapping;
  // "1234" gets 3 blanks.
  const std::string size_text(size.substr(0, 7));
  return FittedText(name, 12) + "  " + std::string(7 - size_text.size(), ' ') + size_text + "  " +
         FittedText(date, 8) + "  " + std::string(description);
}

std::string DirContinuationLine(std::string_view text) {
  // The text starts after 33 characters, the same column as the description in DirFileLine (12 + 2
  // + 7 + 2 + 8 + 2).
  return std::string(31, ' ') + "| " + std::string(text);
}

}  // namespace brmk::builders
