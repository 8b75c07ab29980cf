/*
 * Names the kind of a file by testing its leading bytes against signatures in a fixed order, where
 * the first match wins. The file version reads one block and passes on what it got.
 */
#include "bkfiler/fileops/archive_kind.h"

#include "common/files.h"
#include "common/owned_file.h"

namespace brmk::bkfiler {

FileKind KindOfBytes(std::string_view first_bytes) {
  const std::string_view bytes = first_bytes.substr(0, kKindTestBytes);
  const auto holds = [bytes](std::string_view text) {
    return bytes.find(text) != std::string_view::npos;
  };
  if (bytes.starts_with("PK") || holds("PKWARE")) {
    return FileKind::kZip;
  }
  // The cast is needed where char is signed: 234 would read back as -22 and never match.
  if ((bytes.size() >= 2 && static_cast<unsigned char>(bytes[1]) == 234) || holds("RJSX")) {
    return FileKind::kArj;
  }
  if ((bytes.size() >= 5 && bytes.substr(3, 2) == "lh") || holds("LHA'S") || holds("LHARC")) {
    return FileKind::kLha;
  }
  if (bytes.starts_with("GIF8")) {
    return FileKind::kGif;
  }
  return FileKind::kOther;
}

FileKind KindOfFile(std::string_view dos_path) {
  OwnedFile file;
  if (OpenFile(dos_path, file, /*read_only=*/true) != kOk) {
    return FileKind::kOther;
  }
  char bytes[kKindTestBytes];
  std::size_t bytes_read = 0;
  // A short file is fine, since bytes_read bounds the view; an empty one gives kOther.
  static_cast<void>(ReadBytes(file.handle(), bytes, sizeof bytes, &bytes_read));
  return KindOfBytes(std::string_view(bytes, bytes_read));
}

bool IsArchive(FileKind kind) {
  return kind == FileKind::kZip || kind == FileKind::kArj || kind == FileKind::kLha;
}

}  // namespace brmk::bkfiler
