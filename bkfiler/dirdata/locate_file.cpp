/*
 * Looks for a file by probing one directory after another, the DIR's own download path first and
 * then those of a list file. The list is read just when the first probe finds nothing.
 */
#include "bkfiler/dirdata/locate_file.h"

#include <vector>

#include "bkfiler/dirdata/dir_list.h"
#include "common/files.h"
#include "common/text.h"

namespace brmk::bkfiler {

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:*?") == std::string_view::npos;
}

std::string PathInDirectory(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // An empty directory gives the bare name, and a closing ":" gets no separator: "C:" and "A.ZIP"
  // make "C:A.ZIP".
  if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') {
    path += '\\';
  }
  return path + std::string(name);
}

std::optional<std::string> LocateFile(std::string_view name, std::string_view download_path,
                                      std::string_view dlpath_lst_path) {
  const std::string file = TrimRight(name);
  if (!IsPlainFileName(file)) {
    return std::nullopt;
  }
  if (!download_path.empty() && FileExists(PathInDirectory(download_path, file))) {
    return std::string(download_path);
  }
  std::vector<std::string> directories;
  if (!dlpath_lst_path.empty()) {
    ReadDownloadPaths(dlpath_lst_path, directories);
  }
  for (const std::string& directory : directories) {
    // An empty directory is passed over, since its path would be the bare name, looked up in the
    // current directory.
    if (!directory.empty() && FileExists(PathInDirectory(directory, file))) {
      return directory;
    }
  }
  return std::nullopt;
}

}  // namespace brmk::bkfiler
