#pragma once
// The lists that tell where the files of a conference lie, both written outside this system:
//  - DIR.LST: 96-byte records, no header; record d (from 1) is DIR d: the path of its DIR file
//    (30 bytes), its download path, the directory that holds the files it describes (30 bytes,
//    ending in "\"), and its file category (35 bytes); the last byte is not used.
//  - DLPATH.LST: 32-byte records; bytes 1-30 of each hold one more directory (ending in "\")
//    in which files of the conference may lie; the last two bytes are not used.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

namespace brmk::bkfiler {

struct DirListRecord {
  std::uint8_t dir_file[30];
  std::uint8_t download_path[30];
  std::uint8_t category[35];
  std::uint8_t not_used;
};
static_assert(sizeof(DirListRecord) == 96);
static_assert(offsetof(DirListRecord, dir_file) == 0);
static_assert(offsetof(DirListRecord, download_path) == 30);
static_assert(offsetof(DirListRecord, category) == 60);

struct DownloadPathRecord {
  std::uint8_t directory[30];
  std::uint8_t not_used[2];
};
static_assert(sizeof(DownloadPathRecord) == 32);

// A DIR.LST record decoded: texts without trailing blanks and NUL bytes.
struct DirListEntry {
  std::string dir_file;
  std::string download_path;
  std::string category;
};

// Every whole record of a DIR.LST, DIR 1 first. Returns the file routines' error number;
// on an error `entries` is empty.
DosError ReadDirList(std::string_view dos_path, std::vector<DirListEntry>& entries);

// The directories of a DLPATH.LST in record order (an all-blank record gives an empty text).
// Returns the file routines' error number; on an error `directories` is empty.
DosError ReadDownloadPaths(std::string_view dos_path, std::vector<std::string>& directories);

}  // namespace brmk::bkfiler
