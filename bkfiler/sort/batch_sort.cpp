#include "bkfiler/sort/batch_sort.h"

#include <string>
#include <vector>

#include "bkfiler/dirdata/conference_dirs.h"
#include "bkfiler/dirdata/dir_list.h"
#include "bkfiler/dirdata/load_dir.h"
#include "bkfiler/dirdata/save_dir.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/editor_frame.h"
#include "bkfiler/sort/sort_tokens.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

struct BatchTally {
  bool failed = false;  // a DIR file could not be sorted
};

// Sorts one DIR file. False when the program is to end (a key, at once; a failed backup,
// through the exit sequence), with `ending` the flow that ends it.
bool SortDir(int conference, const ConferenceDir& entry, BatchTally& tally, Flow& ending) {
  if (GetKey() != key::kNone) {
    AddClosingLine("bkfiler: the sort was stopped by a key before " + entry.dir_file + ".");
    ending = {Next::kEnd, 1};
    return false;
  }
  DrawEditorFrame();
  DirFile dir;
  LoadRequest request;
  request.dir_file = entry.dir_file;
  request.download_path = entry.download_path;
  request.conference = conference;
  request.dir_number = entry.number;
  request.batch = true;
  const LoadResult loaded = LoadDirFile(request, dir);
  if (!loaded.loaded) {
    if (loaded.flow.next != Next::kMainMenu) {
      ending = {loaded.flow.next, 1};
      return false;
    }
    // A DIR file that does not exist yet (an upload DIR without uploads) is only named.
    tally.failed = tally.failed || FileExists(entry.dir_file);
    return true;
  }
  if (SaveOrDiscard(dir, SortOrderOf(Program().settings, entry.kind), /*sort_requested=*/true,
                    /*batch=*/true) == SaveOutcome::kFailed) {
    tally.failed = true;
  }
  return true;
}

// Sorts the DIR files of one conference; false when the program is to end at once.
bool SortConference(int conference, BatchTally& tally, Flow& ending) {
  Conference record;
  if (ReadConference(Program().sig, conference, record) != kOk) {
    AddClosingLine("bkfiler: conference " + std::to_string(conference) + " does not exist in " +
                   Program().sig_file_path + ".");
    tally.failed = true;
    return true;
  }
  std::vector<DirListEntry> listed;
  if (!record.dir_lst_path.empty()) {
    if (const DosError error = ReadDirList(record.dir_lst_path, listed); error != kOk) {
      AddClosingLine("bkfiler: error " + std::to_string(error) + " reading " + record.dir_lst_path +
                     ": " + std::string(ErrorTextOf(error)) + ".");
      tally.failed = true;
    }
  }
  for (const ConferenceDir& entry : DirsOfConference(record, listed)) {
    if (!entry.dir_file.empty() && !SortDir(conference, entry, tally, ending)) {
      return false;
    }
  }
  return true;
}

}  // namespace

Flow BatchSort(std::string_view tail) {
  BatchTally tally;
  for (const ConferenceRange& range : SortConferenceRanges(tail)) {
    for (int conference = range.first; conference <= range.last; ++conference) {
      Flow ending;
      if (!SortConference(conference, tally, ending)) {
        return ending;
      }
    }
  }
  return {Next::kExit, tally.failed ? 1 : 0};
}

}  // namespace brmk::bkfiler
