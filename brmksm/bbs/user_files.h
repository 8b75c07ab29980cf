#pragma once
// OpenUserFiles: (re)opens the USERS file and counts its records.

#include <string_view>

#include "common/program_flow.h"

namespace brmk::brmksm {

// Closes and reopens USERS (SRCONFIG line 172) for reading and writing, shared, and sets the
// record count (an empty file counts as one record, and the current user's extended record
// number becomes 1); then reopens the current SIG file for N and B and opens the SIG user file
// of the current SIG (OpenSigUserFile). A USERS that does not exist ends the program with a
// message naming it; one that cannot be opened, or a SIG user file that cannot be, shows
// "Unable to open user file!" over rows 5-25 and returns the flow that ends the program. When
// the SIG file's figures make no sense, or the SIG user file does not fit them, the SIG user
// file is left alone (no registration is read or written) and a notice says which file could
// not be used, once while that lasts; it is repeated on standard error at the end.
Flow OpenUserFiles();

// Shows "Unable to open user file!" over rows 5-25 and returns the flow that ends the program.
// When `dos_path` names the file that could not be opened, standard error gets it and `error`
// after the message, with the host path that was tried.
Flow CannotOpenUserFiles(std::string_view dos_path = {}, int error = 0);

}  // namespace brmk::brmksm
