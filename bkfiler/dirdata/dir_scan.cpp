#include "bkfiler/dirdata/dir_scan.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "bkfiler/dirdata/dir_lines.h"
#include "common/errors.h"

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kScanBlockBytes = 256 * 1024;

// The line being read: where it starts and its first bytes, which decide whether it is a file
// line (a line may run across blocks).
struct OpenLine {
  std::int64_t start = 1;
  std::size_t length = 0;
  char head[kFileLineTestBytes] = {};

  void Take(const char* bytes, std::size_t count) {
    if (length < kFileLineTestBytes) {
      std::memcpy(head + length, bytes, std::min(count, kFileLineTestBytes - length));
    }
    length += count;
  }
};

void EndLine(const OpenLine& line, bool collect_names, DirScan& scan) {
  ++scan.line_count;
  const std::string_view head(line.head, std::min(line.length, kFileLineTestBytes));
  if (IsFileLine(head)) {
    scan.entry_starts.push_back(line.start);
    if (collect_names) {
      scan.names.emplace(head.substr(0, kFileNameColumns));
    }
  }
}

}  // namespace

DosError ScanDirFile(FileHandle handle, std::int64_t length_bytes, bool collect_names,
                     DirScan& scan) {
  scan = DirScan{};
  std::vector<char> block(kScanBlockBytes);
  OpenLine line;
  std::int64_t position = 0;  // bytes read so far
  while (position < length_bytes) {
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::int64_t>(length_bytes - position, kScanBlockBytes));
    if (const DosError error = ReadBytesAt(handle, position, block.data(), count); error != kOk) {
      return error;
    }
    const char* at = block.data();
    const char* const end = block.data() + count;
    while (at < end) {
      const char* const line_feed = static_cast<const char*>(std::memchr(at, '\n', end - at));
      if (line_feed == nullptr) {
        line.Take(at, static_cast<std::size_t>(end - at));
        break;
      }
      line.Take(at, static_cast<std::size_t>(line_feed - at));
      EndLine(line, collect_names, scan);
      line = OpenLine{position + (line_feed + 1 - block.data()) + 1};
      at = line_feed + 1;
    }
    position += static_cast<std::int64_t>(count);
  }
  if (line.length > 0) {
    EndLine(line, collect_names, scan);
  }
  return kOk;
}

}  // namespace brmk::bkfiler
