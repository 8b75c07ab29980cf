#pragma once
// Builders of the file-area files of a conference, for test fixtures and the demo BBS: DIR.LST
// (96-byte records), DLPATH.LST (32-byte records) and the lines of a DIR file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/bbs_builders.h"

namespace brmk::builders {

struct DirListRow {
  std::string dir_file;       // path of the DIR file (30 columns)
  std::string download_path;  // directory of its files, ending in "\" (30 columns)
  std::string category;       // 35 columns
};
Bytes DirList(const std::vector<DirListRow>& rows);

// One 32-byte record per directory.
Bytes DownloadPathList(const std::vector<std::string>& directories);

// A file line: the name in 12 columns, two blanks, the size text right-aligned in 7, two
// blanks, the date text (mm-dd-yy) in 8, two blanks and the description.
std::string DirFileLine(std::string_view name, std::string_view size, std::string_view date,
                        std::string_view description);
// A description continuation line: 31 blanks, "| " and the text.
std::string DirContinuationLine(std::string_view text);

}  // namespace brmk::builders
