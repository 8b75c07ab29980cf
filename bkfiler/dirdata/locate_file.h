#pragma once
// Where the file of a DIR entry lies: in the DIR's download path, or else in one of the
// directories of the conference's DLPATH.LST.

#include <optional>
#include <string>
#include <string_view>

namespace brmk::bkfiler {

// True when `name` can stand as one path component naming one file: not empty, not "." or "..",
// and holding no "\", "/", ":" or wildcard. A name from a DIR entry or a directory listing is
// used in a path only then.
bool IsPlainFileName(std::string_view name);

// `directory` + `name`, with a "\" between them when the directory does not end in one.
std::string PathInDirectory(std::string_view directory, std::string_view name);

// The directory that holds the file `name` (trailing blanks ignored): `download_path` when the
// file is there, else the first directory of DLPATH.LST (at `dlpath_lst_path`, read when
// needed) in which it is; nothing when it is in neither, or when the name is not plain.
std::optional<std::string> LocateFile(std::string_view name, std::string_view download_path,
                                      std::string_view dlpath_lst_path);

}  // namespace brmk::bkfiler
