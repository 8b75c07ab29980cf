#pragma once
// The file list of "/LIST": one text file, for callers to download, that lists every DIR of the
// conferences asked for, in conference and DIR order. It is written to a work file beside the
// list (its name up to the first "." and ".$$$") and renamed into place once complete and
// synced, so that a caller never gets half a list.

#include <string>
#include <string_view>
#include <vector>

#include "bkfiler/file_list/list_tokens.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/sig_files.h"

namespace brmk::bkfiler {

struct ListOutcome {
  // kOk when the list is in place; otherwise the file routines' error number, with the old
  // list as it was.
  DosError error = kOk;
  std::string failed_dos_path;  // the file that the error concerns
  // What was passed over (a conference the SIG does not have, a list or a DIR file that does
  // not exist), one line each, for standard error.
  std::vector<std::string> notes;
};

// Writes the list of `request` as the file `output`: the title with `bbs_name`, the date and
// time `now`, and for each DIR of the conferences of `sig` its heading, its "═" line, its
// include file (a first line "%path"), its header and its entries. `output` is a DOS path, or a
// host path that lies on no mapped drive (CommandLinePath). A list or DIR file that exists but
// cannot be read fails the whole list, and the old file stays as it was.
ListOutcome WriteFileList(const ListRequest& request, const std::string& output,
                          std::string_view bbs_name, const SigFile& sig, const LocalDateTime& now);

}  // namespace brmk::bkfiler
