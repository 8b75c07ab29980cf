#include "common/text_file.h"

#include "common/errors.h"
#include "common/files.h"

namespace brmk {

namespace {

constexpr std::size_t kReadBlockBytes = 64 * 1024;
constexpr char kTextEnd = 26;

}  // namespace

DosError ReadWholeFile(std::string_view dos_path, std::string& bytes) {
  bytes.clear();
  FileHandle handle = kNoHandle;
  DosError error = OpenFile(dos_path, handle, /*read_only=*/true);
  if (error != kOk) {
    return error;
  }
  std::int64_t length_bytes = 0;
  error = FileLength(handle, length_bytes);
  if (error == kOk && length_bytes > 0) {
    bytes.resize(static_cast<std::size_t>(length_bytes));
    std::size_t bytes_read = 0;
    error = ReadBytes(handle, bytes.data(), bytes.size(), &bytes_read);
    bytes.resize(bytes_read);
    if (error == kInputPastEnd) {
      error = kOk;  // the file shrank meanwhile
    }
  }
  CloseIgnoringError(handle);  // only read
  return error;
}

void TextLineSplitter::Feed(std::string_view piece) {
  for (const char c : piece) {
    if (ended_) {
      return;
    }
    if (c == '\n' && after_cr_) {
      after_cr_ = false;
      continue;
    }
    after_cr_ = c == '\r';
    if (c == kTextEnd) {
      ended_ = true;
    } else if (c == '\r' || c == '\n') {
      lines_.push_back(line_);
      line_.clear();
      line_open_ = false;
    } else {
      if (line_.size() < max_line_chars_) {
        line_.push_back(c);
      }
      line_open_ = true;
    }
  }
}

void TextLineSplitter::Finish() {
  ended_ = true;
  if (line_open_) {
    lines_.push_back(line_);
    line_.clear();
    line_open_ = false;
  }
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  TextLineSplitter splitter;
  splitter.Feed(bytes);
  splitter.Finish();
  return std::move(splitter.lines());
}

DosError ReadTextFileLines(std::string_view dos_path, std::vector<std::string>& lines) {
  std::string bytes;
  const DosError error = ReadWholeFile(dos_path, bytes);
  lines = SplitTextLines(bytes);
  return error;
}

DosError ReadFirstTextLines(std::string_view dos_path, std::size_t max_lines,
                            std::size_t max_line_chars, std::vector<std::string>& lines) {
  lines.clear();
  FileHandle handle = kNoHandle;
  DosError error = OpenFile(dos_path, handle, /*read_only=*/true);
  if (error != kOk) {
    return error;
  }
  TextLineSplitter splitter(max_line_chars);
  std::vector<char> block(kReadBlockBytes);
  while (splitter.lines().size() < max_lines && !splitter.ended()) {
    std::size_t bytes_read = 0;
    error = ReadBytes(handle, block.data(), block.size(), &bytes_read);
    splitter.Feed(std::string_view(block.data(), bytes_read));
    if (error != kOk) {
      break;
    }
  }
  if (error == kInputPastEnd) {
    error = kOk;  // the end of the file
  }
  splitter.Finish();
  lines = std::move(splitter.lines());
  if (lines.size() > max_lines) {
    lines.resize(max_lines);
  }
  CloseIgnoringError(handle);  // only read
  return error;
}

}  // namespace brmk
