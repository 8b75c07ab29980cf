#pragma once
// The conference data of the current SIG.

#include "common/errors.h"
#include "common/program_flow.h"

namespace brmk::brmksm {

// Closes the SIG file held open and opens the current SIG's "SIGnnnn.@@@" for reading, which
// gives L, N and B. A missing file (or directory) or a record length of 0 or below gives a SIG
// without conferences; a file that is there but cannot be read gives its error (and no
// conferences), for the SIG user file must not be sized by it.
[[nodiscard]] DosError OpenCurrentSigFile();

// (Re)loads the current SIG: the SIG file, the automatic-registration map from the ".sec" file
// (all zero when it cannot be read), the current user's two conference maps cleared, the N
// conference names from the ".lst" file (blank beyond its last line), and then the user files
// (OpenUserFiles), whose flow it returns. A SIG file or a conference record that cannot be read
// ends the program as a user file that cannot be opened does (CannotOpenUserFiles): a required
// level read as 0 would register users in conferences they may not reach.
Flow LoadSigData();

}  // namespace brmk::brmksm
