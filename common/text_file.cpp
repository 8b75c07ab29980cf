#include "common/text_file.h"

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

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool line_open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == 26) {
      break;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        ++i;
      }
      lines.push_back(line);
      line.clear();
      line_open = false;
      continue;
    }
    line.push_back(c);
    line_open = true;
  }
  if (line_open) {
    lines.push_back(line);
  }
  return lines;
}

DosError ReadTextFileLines(std::string_view dos_path, std::vector<std::string>& lines) {
  std::string bytes;
  const DosError error = ReadWholeFile(dos_path, bytes);
  lines = SplitTextLines(bytes);
  return error;
}

}  // namespace brmk
