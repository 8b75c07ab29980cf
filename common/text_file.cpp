/*
 * Reads whole files and cuts DOS text into lines, by two routes. TextLineSplitter takes the bytes
 * in pieces and copies each line, which lets ReadFirstTextLines stop reading early;
 * SplitTextLineViews scans a complete buffer and returns views that are valid only while that
 * buffer is. Both follow the same rules for line ends, so a change to the rules belongs in both.
 */
#include "common/text_file.h"

#include <cstring>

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
    // Cut back to what was delivered, so that a short read leaves none of the zero bytes from the
    // resize in the text.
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
    // This LF is the second half of a CR LF whose line was already stored at the CR.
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
      // Set even when the character was dropped: with a limit of 0 line_ stays empty, yet a last
      // line without a line end still counts.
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

std::vector<std::string_view> SplitTextLineViews(std::string_view bytes) {
  if (const std::size_t end = bytes.find(kTextEnd); end != std::string_view::npos) {
    bytes = bytes.substr(0, end);
  }
  std::vector<std::string_view> lines;
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at < end) {
    // The next line feed, then a carriage return in front of it: a lone one ends a line too.
    const auto* feed =
        static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    const char* const stop = feed == nullptr ? end : feed;
    const auto* ret =
        static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(stop - at)));
    // A CR that is not right before `stop` ends a line by itself: "a\rb\r\n" gives "a" here and
    // goes on at "b", whose CR LF is handled below.
    if (ret != nullptr && ret + 1 != stop) {
      lines.emplace_back(at, static_cast<std::size_t>(ret - at));
      at = ret + 1;
      continue;
    }
    if (ret != nullptr || feed != nullptr) {
      lines.emplace_back(at, static_cast<std::size_t>((ret != nullptr ? ret : feed) - at));
      at = feed == nullptr ? end : feed + 1;
      continue;
    }
    lines.emplace_back(at, static_cast<std::size_t>(end - at));
    break;
  }
  return lines;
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
  // Tested between blocks only, so one block may bring more lines than asked for; the surplus is
  // cut off at the end.
  while (splitter.lines().size() < max_lines && !splitter.ended()) {
    std::size_t bytes_read = 0;
    error = ReadBytes(handle, block.data(), block.size(), &bytes_read);
    // Fed before the error is looked at, because a short last block arrives together with
    // kInputPastEnd.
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
