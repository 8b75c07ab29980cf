#pragma once
// The conference data of the current SIG.

#include <string>

#include "common/program_flow.h"

namespace brmk::brmksm {

// Closes the SIG file held open and opens the current SIG's "SIGnnnn.@@@" for reading, which
// gives L, N and B. Returns why its figures cannot address the SIG user file, or "" when they
// can: the file could not be read, holds no usable record length, has a record length below the
// 282 bytes of a conference record, or ends inside a conference record (a file half written).
// Such a SIG counts as having no conferences.
[[nodiscard]] std::string OpenCurrentSigFile();

// The DOS path of the current SIG's SIG file.
std::string CurrentSigFilePath();

// (Re)loads the current SIG: the SIG file, the automatic-registration map from the ".sec" file
// (all zero when it cannot be read), the current user's two conference maps cleared, the N
// conference names from the ".lst" file (blank beyond its last line), and then the user files
// (OpenUserFiles), whose flow it returns. A conference record that cannot be read ends the
// program as a user file that cannot be opened does (CannotOpenUserFiles): a required level read
// as 0 would register users in conferences they may not reach.
Flow LoadSigData();

}  // namespace brmk::brmksm
