#pragma once
// The conference data of the current SIG.

#include "common/program_flow.h"

namespace brmk::brmksm {

// Closes the SIG file held open and opens the current SIG's "SIGnnnn.@@@" for reading, which
// gives L, N and B. A missing file or a record length of 0 or below gives a SIG without
// conferences.
void OpenCurrentSigFile();

// (Re)loads the current SIG: the SIG file, the automatic-registration map from the ".sec" file
// (all zero when it cannot be read), the current user's two conference maps cleared, the N
// conference names from the ".lst" file (blank beyond its last line), and then the user files
// (OpenUserFiles), whose flow it returns.
Flow LoadSigData();

}  // namespace brmk::brmksm
