#pragma once
// What an archive holds: the list of its members, and its FILE_ID.DIZ. ZIP and LHA archives are
// read in the program (libarchive); ARJ archives through the `arj` command, run as an argument
// vector, which extracts into a private temporary directory that is removed afterwards. Nothing
// is ever written into the current directory.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bkfiler/fileops/archive_kind.h"
#include "common/errors.h"

namespace brmk::bkfiler {

struct ArchiveMember {
  std::string name;
  std::int64_t size_bytes = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;  // 0 when the archive tells none
};

// The name of the description member, matched without regard to case.
inline constexpr std::string_view kFileIdDizName = "FILE_ID.DIZ";
// The most bytes of a FILE_ID.DIZ that are read (far more than its 16 lines).
inline constexpr std::size_t kMostDizBytes = 64 * 1024;

// The members of the archive at `dos_path`, of kind `kind` (an archive kind). Returns the file
// routines' error number: kFileNotFound when `arj` cannot be run, kUnknownMedia when the
// archive cannot be read as its kind.
[[nodiscard]] DosError ListArchive(std::string_view dos_path, FileKind kind,
                                   std::vector<ArchiveMember>& members);

// The FILE_ID.DIZ of the archive, at most kMostDizBytes of it. False when the archive holds none
// or cannot be read.
bool ReadFileIdDiz(std::string_view dos_path, FileKind kind, std::string& text);

}  // namespace brmk::bkfiler
