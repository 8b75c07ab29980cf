#pragma once
// Loading a DIR file for work: the backup, the count of its lines and entries, the entries for
// files found on disk, the line limit, and the entry index, with the messages of each step on
// the screen.

#include <string>
#include <vector>

#include "bkfiler/dirdata/dir_file.h"
#include "common/dir_search.h"
#include "common/program_flow.h"

namespace brmk::bkfiler {

// DIR files of more lines than this need the entry index in extended memory.
inline constexpr std::int64_t kMostLinesWithoutExtendedMemory = 32'500;

struct LoadRequest {
  std::string dir_file;       // DOS path
  std::string download_path;  // the directory of the files it describes
  int conference = 0;
  int dir_number = 0;
  bool include_from_disk = false;  // add entries for the files of `on_disk` it does not list
  std::vector<FoundFile> on_disk;
  bool batch = false;  // the batch sort: no key is awaited, refusals are reported and passed
};

struct LoadResult {
  bool loaded = false;  // `dir` holds the open DIR file and its index
  // Where the program goes when the load is refused: back to the main menu, or (a backup that
  // failed) through the exit sequence.
  Flow flow;
};

// Loads the DIR file of `request` into `dir`. Settings and the DIR-files-changed flag are the
// program's (Program()).
LoadResult LoadDirFile(const LoadRequest& request, DirFile& dir);

}  // namespace brmk::bkfiler
