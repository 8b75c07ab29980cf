#pragma once
// The user record operations (brmksm/records) on the files the program holds: a UserFileSet
// made from the program state (SRCONFIG paths and multitasking value, the open USERS file and
// its record count, the current SIG's conference data) and the one user held in memory.

#include <cstdint>

#include "brmksm/flow.h"
#include "brmksm/records/current_user.h"
#include "brmksm/records/user_file_set.h"
#include "brmksm/records/user_records.h"

namespace brmk::brmksm {

UserFileSet& UserFiles();
CurrentUser& TheUser();

// OpenUserFiles, then the SIG user file of the current SIG (OpenSigUserFile), with the
// conference data of the SIG (its required levels and automatic registrations) taken into
// UserFiles(). The flow ends the program when USERS cannot be opened.
Flow OpenUserFilesForEditing();

// ReadUserRecord and WriteUserRecord of TheUser() with the record count of the program state.
// They return 0, or the error after which the program was ended.
int ReadUser(std::int32_t record, ReadVariant variant = ReadVariant::kFull);
int WriteUser(std::int32_t record);
// Writes the user's raw USERS record buffer, as it stands, to record `record` (one locked
// transfer).
int WriteUserBuffer(std::int32_t record);

}  // namespace brmk::brmksm
