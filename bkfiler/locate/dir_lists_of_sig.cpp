/*
 * Decides for a conference whether its DIR.LST or DLPATH.LST is to be read, and reads it. Both
 * functions clear the caller's vector, let ListToRead test the path against the caller's table of
 * lists already searched, and call their reader only for kNew. The error number has a meaning only
 * with kUnreadable.
 */
#include "bkfiler/locate/dir_lists_of_sig.h"

#include <cstdint>

#include "common/files.h"

namespace brmk::bkfiler {

namespace {

// Whether the list at `path` is to be read: named, at least `smallest_bytes` long and not
// searched before. A list that exists but cannot be sized counts as unreadable.
ListState ListToRead(const std::string& path, std::int64_t smallest_bytes, SeenTable& seen,
                     DosError& error) {
  error = kOk;
  if (path.empty() || !FileExists(path)) {
    return ListState::kPassedOver;
  }
  std::int64_t length_bytes = 0;
  if (error = FileLengthByName(path, length_bytes); error != kOk) {
    return ListState::kUnreadable;
  }
  // The size is tested first, so a list too short for one record is not looked up in `seen`.
  if (length_bytes < smallest_bytes || seen.SeenBefore(path)) {
    return ListState::kPassedOver;
  }
  return ListState::kNew;
}

}  // namespace

ListState NewDirList(const Conference& conference, SeenTable& seen,
                     std::vector<DirListEntry>& records, DosError& error) {
  records.clear();
  ListState state = ListToRead(conference.dir_lst_path,
                               static_cast<std::int64_t>(sizeof(DirListRecord)), seen, error);
  // A failure while reading turns kNew into kUnreadable, with the reader's error left in `error`.
  if (state == ListState::kNew && (error = ReadDirList(conference.dir_lst_path, records)) != kOk) {
    state = ListState::kUnreadable;
  }
  return state;
}

ListState NewDownloadPathList(const Conference& conference, SeenTable& seen,
                              std::vector<std::string>& directories, DosError& error) {
  directories.clear();
  ListState state = ListToRead(conference.dlpath_lst_path,
                               static_cast<std::int64_t>(sizeof(DownloadPathRecord)), seen, error);
  if (state == ListState::kNew &&
      (error = ReadDownloadPaths(conference.dlpath_lst_path, directories)) != kOk) {
    state = ListState::kUnreadable;
  }
  return state;
}

}  // namespace brmk::bkfiler
