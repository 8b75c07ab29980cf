#include "common/text_file.h"

#include <cstring>

#include "common/errors.h"
#include "common/files.h"

namespace brmk {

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

std::vector<std::string_view> SplitTextLineViews(std::string_view bytes) {
  constexpr char kEndOfText = 26;
  if (const std::size_t end = bytes.find(kEndOfText); end != std::string_view::npos) {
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

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  const std::vector<std::string_view> views = SplitTextLineViews(bytes);
  return {views.begin(), views.end()};
}

DosError ReadTextFileLines(std::string_view dos_path, std::vector<std::string>& lines) {
  std::string bytes;
  const DosError error = ReadWholeFile(dos_path, bytes);
  lines = SplitTextLines(bytes);
  return error;
}

}  // namespace brmk
