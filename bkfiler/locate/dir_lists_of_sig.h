#pragma once
// The lists of the current SIG that the locate functions walk: for each conference, its
// DIR.LST (when it exists, holds at least one whole record and has not been searched yet in
// this search) and its DLPATH.LST (the same, with records of 32 bytes).

#include <string>
#include <vector>

#include "bkfiler/dirdata/dir_list.h"
#include "bkfiler/locate/search_tables.h"
#include "common/errors.h"
#include "common/sig_files.h"

namespace brmk::bkfiler {

// What a list gives the walk.
enum class ListState {
  kNew,         // read: its records are to be searched
  kPassedOver,  // not named, missing, too short, or searched before
  kUnreadable,  // it exists but cannot be read (the error is returned with it)
};

// The records of the conference's DIR.LST, when it is new to `seen`.
ListState NewDirList(const Conference& conference, SeenTable& seen,
                     std::vector<DirListEntry>& records, DosError& error);
// The directories of the conference's DLPATH.LST, when it is new to `seen`.
ListState NewDownloadPathList(const Conference& conference, SeenTable& seen,
                              std::vector<std::string>& directories, DosError& error);

}  // namespace brmk::bkfiler
