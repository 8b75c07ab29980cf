#include "bkfiler/fileops/target_append.h"

#include <string>

#include "bkfiler/dirdata/dir_lines.h"
#include "common/files.h"
#include "common/owned_file.h"

namespace brmk::bkfiler {

namespace {

constexpr char kEndOfFileMark = 26;

}  // namespace

DosError AppendToDirFile(std::string_view dos_path, std::string_view entry_bytes) {
  OwnedFile file;
  if (const DosError error = OpenOrCreateFile(dos_path, file); error != kOk) {
    return error;
  }
  std::int64_t length_bytes = 0;
  if (const DosError error = FileLength(file.handle(), length_bytes); error != kOk) {
    return error;
  }
  // The last two bytes tell where the entry goes and whether a line end must come first.
  char tail[2] = {'\n', '\n'};
  const std::int64_t tail_bytes = std::min<std::int64_t>(length_bytes, 2);
  if (tail_bytes > 0) {
    if (const DosError error =
            ReadBytesAt(file.handle(), length_bytes - tail_bytes, tail + 2 - tail_bytes,
                        static_cast<std::size_t>(tail_bytes));
        error != kOk) {
      return error;
    }
  }
  std::int64_t position = length_bytes;
  char last = tail[1];
  if (length_bytes > 0 && last == kEndOfFileMark) {
    --position;
    last = position > 0 ? tail[0] : '\n';
  }
  std::string text;
  if (position > 0 && last != '\n') {
    text += kLineEnd;
  }
  text += entry_bytes;
  if (!entry_bytes.empty() && entry_bytes.back() != '\n') {
    text += kLineEnd;
  }
  if (text.empty()) {
    return file.Close();
  }
  if (const DosError error = SeekFile(file.handle(), position); error != kOk) {
    return error;
  }
  DosError error = WriteBytes(file.handle(), text.data(), text.size());
  if (error == kOk) {
    error = SyncFile(file.handle());
  }
  if (error != kOk) {
    // Nothing of the entry stays behind (an end-of-file mark it was written over is not needed).
    static_cast<void>(SetFileLength(file.handle(), position));
    static_cast<void>(file.Close());
    return error;
  }
  return file.Close();
}

}  // namespace brmk::bkfiler
