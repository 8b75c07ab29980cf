#pragma once
// The DIRs of a conference: the DIR files of its DIR.LST, numbered from 1, then two more that
// the conference record names: N + 1 the public upload DIR and N + 2 the SysOp's private
// upload DIR (N = the number of DIR.LST records).

#include <string>
#include <vector>

#include "bkfiler/dirdata/dir_list.h"
#include "common/sig_files.h"

namespace brmk::bkfiler {

enum class DirKind { kListed, kPublicUpload, kPrivateUpload };

struct ConferenceDir {
  int number = 0;  // 1 to N + 2
  DirKind kind = DirKind::kListed;
  std::string dir_file;       // DOS path of the DIR file
  std::string download_path;  // the directory of the files it describes
  std::string category;
};

// Where a DIR's files are looked for: its conference and number, its download path, and the
// conference's DLPATH.LST with further directories.
struct DirPlace {
  int conference = 0;
  int dir_number = 0;
  std::string download_path;
  std::string dlpath_lst_path;
};

// A conference has files when its name is not empty and it names a DIR.LST or an upload DIR
// file.
bool ConferenceHasFiles(const Conference& conference);

// The DIRs of `conference` whose DIR.LST holds `listed`: those records, then the public and
// the private upload DIR.
std::vector<ConferenceDir> DirsOfConference(const Conference& conference,
                                            const std::vector<DirListEntry>& listed);

// Reads conference `conference` of `sig` and its DIRs (DirsOfConference; none but the upload
// DIRs when it names no DIR.LST). Returns the file routines' error number (of the record or of
// its DIR.LST); on an error `dirs` is empty.
DosError ReadConferenceDirs(const SigFile& sig, int conference, Conference& record,
                            std::vector<ConferenceDir>& dirs);

}  // namespace brmk::bkfiler
