#pragma once
// The file list of "/LIST": one text file, for callers to download, that lists every DIR of the
// conferences asked for, in conference and DIR order. It is made whole first, then written to a
// work file beside the list and renamed into place once complete and synced, so that a caller
// never gets half a list.

#include <string>
#include <string_view>
#include <vector>

#include "bkfiler/file_list/list_tokens.h"
#include "common/clock.h"
#include "common/errors.h"
#include "common/sig_files.h"

namespace brmk::bkfiler {

struct ListOutcome {
  // kOk when the list is made; otherwise the file routines' error number.
  DosError error = kOk;
  std::string failed_dos_path;  // the file that the error concerns
  // What was passed over (a conference the SIG does not have, a list or a DIR file that does
  // not exist), one line each, for standard error.
  std::vector<std::string> notes;
};

// Makes the list of `request` in `text` (CR LF lines): the title with `bbs_name`, the date and
// time `now`, and for each DIR of the conferences of `sig` its heading, its "═" line, its
// include file (a first line "%path"), its header and its entries. A list or DIR file that
// exists but cannot be read fails the whole list.
ListOutcome MakeFileList(const ListRequest& request, std::string_view bbs_name,
                         const SigFile& sig, const LocalDateTime& now, std::string& text);

// Puts `text` in place as the file `output_dos_path` (through a work file beside it: its name
// up to the first "." and ".$$$"). Returns the file routines' error number, with the file it
// concerns in `failed_dos_path`; the old file is then as it was.
[[nodiscard]] DosError WriteListFile(std::string_view output_dos_path, std::string_view text,
                                     std::string& failed_dos_path);

}  // namespace brmk::bkfiler
