#pragma once
// The kind of a file, told from its first 60 bytes: the archives the editor can list and take a
// FILE_ID.DIZ from, the GIF pictures it can show, and everything else (shown as text).

#include <string_view>

namespace brmk::bkfiler {

enum class FileKind { kZip = 1, kArj = 2, kLha = 3, kGif = 4, kOther = 5 };

// The bytes looked at.
inline constexpr std::size_t kKindTestBytes = 60;

// Tested in this order: ZIP ("PK" first, or "PKWARE" anywhere), ARJ (second byte 234, or
// "RJSX"), LHA ("lh" at the fourth and fifth byte, or "LHA'S" or "LHARC"), GIF ("GIF8" first).
FileKind KindOfBytes(std::string_view first_bytes);

// The kind of the file at `dos_path` (kOther when it cannot be read).
FileKind KindOfFile(std::string_view dos_path);

bool IsArchive(FileKind kind);

}  // namespace brmk::bkfiler
