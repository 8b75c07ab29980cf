// Item B: the files that match a file specification in every download directory of the SIG
// (the download paths of the DIR.LST files and the directories of the DLPATH.LST files), each
// directory searched once; the matches are shown and appended to BKFILER.LOG.

#include <optional>
#include <string>
#include <vector>

#include "bkfiler/dirdata/locate_file.h"
#include "bkfiler/locate/dir_lists_of_sig.h"
#include "bkfiler/locate/file_spec.h"
#include "bkfiler/locate/locate_items.h"
#include "bkfiler/locate/locate_log.h"
#include "bkfiler/locate/output_window.h"
#include "bkfiler/locate/search_prompt.h"
#include "bkfiler/locate/search_tables.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/messages.h"
#include "bkfiler/start/program_files.h"
#include "common/dir_search.h"
#include "console/console.h"
#include "console/ui/press_a_key.h"
#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

namespace {

constexpr ScreenRect kWindow{13, 15, 22, 65};
constexpr int kMatchAttribute = 0x0B;
constexpr int kProblemAttribute = 0x0C;
constexpr int kCountRow = 11;

// The search of one SIG for one file specification.
class DiskSearch {
 public:
  explicit DiskSearch(std::string spec) : spec_(std::move(spec)), window_(kWindow) {}

  void Run() {
    const SigFile& sig = Program().sig;
    std::vector<DirListEntry> records;
    std::vector<std::string> directories;
    for (std::int64_t c = 0; c < sig.conference_count; ++c) {
      Conference conference;
      if (ReadConference(sig, c, conference) != kOk) {
        continue;
      }
      DosError error = kOk;
      if (NewDirList(conference, tables_.dir_lists, records, error) == ListState::kUnreadable) {
        Problem(error, conference.dir_lst_path);
      }
      for (const DirListEntry& record : records) {
        SearchDirectory(record.download_path);
      }
      if (NewDownloadPathList(conference, tables_.download_path_lists, directories, error) ==
          ListState::kUnreadable) {
        Problem(error, conference.dlpath_lst_path);
      }
      for (const std::string& directory : directories) {
        SearchDirectory(directory);
      }
    }
  }

  const std::string& spec() const { return spec_; }
  const SearchTables& tables() const { return tables_; }

 private:
  void SearchDirectory(const std::string& directory) {
    // A specification that names a directory of its own would search outside the download
    // directories: it matches nothing.
    if (directory.empty() || tables_.dirs.SeenBefore(directory) ||
        spec_.find_first_of("\\/:") != std::string::npos) {
      return;
    }
    DirSearch search;
    FoundFile found;
    for (DosError error = search.First(PathInDirectory(directory, spec_), 0, found); error == kOk;
         error = search.Next(found)) {
      std::string match = PathInDirectory(directory, found.name);
      window_.Print(match, kMatchAttribute);
      tables_.AddMatch(std::move(match));
      ++count_;
      PrintAt(std::to_string(count_), kCountRow, 42, 0x0E);
    }
  }

  void Problem(DosError error, const std::string& path) {
    window_.Print("Error " + std::to_string(error) + " reading " + path, kProblemAttribute);
  }

  std::string spec_;
  OutputWindow window_;
  SearchTables tables_;
  int count_ = 0;
};

void DrawSearchBox() {
  ClearBox(10, 10, 23, 70, 7);
  DrawBox(10, 10, 23, 70, 2, 4);
  PrintAt("Matches:", kCountRow, 33, 0x0A);
  PrintAt("0", kCountRow, 42, 0x0E);
}

// Appends the matches kept to BKFILER.LOG, saying so on row 11; a log that cannot be written is
// reported.
void WriteLog(const DiskSearch& search) {
  const std::vector<std::string>& matches = search.tables().matches;
  const std::string path = ProgramFileToWrite(kLogFileName);
  const std::string shown = path.empty() ? std::string(kLogFileName) : path;
  PrintCentred(" Appending " + std::to_string(matches.size()) + " matches to `" + shown + "' ",
               kCountRow, Program().attributes.status);
  const DosError error =
      path.empty() ? kPathNotFound
                   : AppendToLog(path, LogBlock(matches, CurrentDateTime(), search.spec()));
  if (error != kOk) {
    ShowFileError("Error " + std::to_string(error) + " writing `" + shown + "'", error, false);
  }
  ErrorTone();
}

}  // namespace

Flow LocateFileOnDisk() {
  SavedScreenArea before;
  const std::optional<std::string> typed =
      AskSearchText({{"This  function will now search ALL the  download  paths  in the",
                      "DIR.LST files and DLPATH.LST files for the specified File Spec.",
                      "If not searching for a complete file name, use a wildcard (*.*)"},
                     5,
                     9},
                    {"Enter File Spec to locate? ", 9, 10, 12});
  if (!typed) {
    return kBackToMenu;
  }
  DrawSearchBox();
  DiskSearch search(WidenedFileSpec(*typed));
  search.Run();
  WriteLog(search);
  if (const std::string notice = search.tables().OverflowNotice(); !notice.empty()) {
    ShowStatus(notice);
  }
  FlushKeys();
  PressAKey(before);
  return kBackToMenu;
}

}  // namespace brmk::bkfiler
