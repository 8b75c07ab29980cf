/*
 * Reads a DIR file block by block, puts its lines together and gives them one at a time to a
 * scanner that remembers the entry they lie in. The scanner keeps the file line and the
 * description lines met so far, because the text may turn up only in a later line and the entry is
 * then printed from its start. A false from the print callback passes through Show and Take and
 * ends the reading.
 */
#include "bkfiler/locate/dir_text_scan.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/owned_file.h"

namespace brmk::bkfiler {

namespace {

constexpr char kEndOfFile = 26;

// An empty line gives false here, so Take treats it as the head of a new entry.
bool BeginsWithBlank(std::string_view line) {
  return !line.empty() && line[0] == ' ';
}

bool BeginsWithTwoBlanks(std::string_view line) {
  return line.size() >= 2 && line[0] == ' ' && line[1] == ' ';
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool BeginsWithText(std::string_view line, std::string_view upper_text) {
  if (line.size() < upper_text.size()) {
    return false;
  }
  for (std::size_t i = 0; i < upper_text.size(); ++i) {
    if (Upper(line[i]) != upper_text[i]) {
      return false;
    }
  }
  return true;
}

// The lines of one scan, taken one at a time, and what is known of the entry they lie in.
class EntryScanner {
 public:
  EntryScanner(std::string_view upper_text, ScanFor what, const PrintLine& print)
      : text_(upper_text), what_(what), print_(print) {}

  // Takes the next line; false when the scan is to end.
  bool Take(std::string_view line) {
    const bool two_blanks = BeginsWithTwoBlanks(line);
    // Lines with two blanks are passed straight on while an entry is being printed; the first
    // other line ends that state and is then examined as usual.
    if (printing_) {
      if (two_blanks) {
        return Show(line, false);  // part of the printed entry: not searched again
      }
      printing_ = false;
    }
    if (!BeginsWithBlank(line)) {
      has_head_ = true;
      head_.assign(line);
      descriptions_.clear();
      descriptions_open_ = true;
    } else if (has_head_ && descriptions_open_ && two_blanks) {
      descriptions_.emplace_back(line);
    } else {
      // A line with a single blank closes the run of descriptions: two-blank lines after it are
      // not collected until the next head.
      descriptions_open_ = false;
    }
    if (what_ == ScanFor::kFileLines) {
      return BeginsWithBlank(line) || !BeginsWithText(line, text_) || Show(line, true);
    }
    if (!has_head_ || !HoldsText(line, text_)) {
      return true;
    }
    // A match in the second description line prints the head and both descriptions collected so
    // far, the matching line among them; a third one then comes through `printing_`.
    if (!Show(head_, true)) {
      return false;
    }
    for (const std::string& description : descriptions_) {
      if (!Show(description, false)) {
        return false;
      }
    }
    // The description lines still to come belong to the printed entry.
    printing_ = descriptions_open_;
    return true;
  }

 private:
  bool Show(std::string_view line, bool file_line) {
    // A hidden line counts as printed, so the scan goes on.
    return !IsShownLine(line) || print_(line, file_line);
  }

  std::string_view text_;
  ScanFor what_;
  // Held by reference: the callback has to outlive the scanner.
  const PrintLine& print_;
  bool has_head_ = false;
  std::string head_;
  std::vector<std::string> descriptions_;  // the two-blank lines that follow the head so far
  bool descriptions_open_ = false;         // no other line has come between them yet
  bool printing_ = false;
};

}  // namespace

bool IsShownLine(std::string_view line) {
  return !(!line.empty() && static_cast<unsigned char>(line[0]) > 127) &&
         line.find("@X") == std::string_view::npos;
}

bool HoldsText(std::string_view text, std::string_view upper_text) {
  if (upper_text.empty() || text.size() < upper_text.size()) {
    return upper_text.empty();
  }
  // A text of 3 characters in a line of 10 is tried at 0 to 7.
  for (std::size_t at = 0; at + upper_text.size() <= text.size(); ++at) {
    if (BeginsWithText(text.substr(at), upper_text)) {
      return true;
    }
  }
  return false;
}

DosError ScanDirText(std::string_view dos_path, std::string_view upper_text, ScanFor what,
                     const PrintLine& print, bool& stopped) {
  stopped = false;
  OwnedFile file;
  if (const DosError error = OpenFile(dos_path, file, /*read_only=*/true); error != kOk) {
    return error;
  }
  std::int64_t length_bytes = 0;
  if (const DosError error = FileLength(file.handle(), length_bytes); error != kOk) {
    return error;
  }
  if (length_bytes <= kLargestSkippedDirBytes) {
    return kOk;
  }
  EntryScanner scanner(upper_text, what, print);
  std::vector<char> block(kDirScanBlockBytes);
  std::string line;  // the line being read, which may run across blocks
  for (std::int64_t position = 0; position < length_bytes;) {
    // A file of 30,000 bytes is read as 14,336, 14,336 and 1,328 bytes.
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(length_bytes - position, kDirScanBlockBytes));
    if (const DosError error = ReadBytes(file.handle(), block.data(), count); error != kOk) {
      return error;
    }
    position += static_cast<std::int64_t>(count);
    for (std::size_t at = 0; at < count; ++at) {
      const char c = block[at];
      if (c == kEndOfFile) {
        // Ends the outer loop as well; text gathered before the mark is still searched as the last
        // line below.
        position = length_bytes;
        break;
      }
      if (c != '\n') {
        line += c;
        continue;
      }
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      if (!scanner.Take(line)) {
        stopped = true;
        return kOk;
      }
      line.clear();
    }
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  if (!line.empty() && !scanner.Take(line)) {
    stopped = true;
  }
  return kOk;
}

}  // namespace brmk::bkfiler
