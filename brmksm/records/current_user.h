#pragma once
// The one user held in memory: every field of its USERS and QXUSERS.INF records, the raw
// records as last read (their kept ranges are written back from there), its two conference bit
// maps of the current SIG and its extended record number.

#include <cstdint>

#include "brmksm/records/qxusers_record.h"
#include "brmksm/records/sig_user_record.h"
#include "brmksm/records/user_file_set.h"
#include "brmksm/records/users_record.h"

namespace brmk {

struct CurrentUser {
  UserFields fields;
  QxUserFields qx;
  UsersRecord users_raw{};
  QxUsersRecord qx_raw{};
  ConferenceMap registration;
  ConferenceMap co_sysop;
  std::int32_t ext_record = 1;  // record of QXUSERS.INF and of the SIG user file
  // The USERS record this user was read from whole (or appended as); 0 when it could not be
  // read whole. A user is only ever written back to this record.
  std::int32_t read_record = 0;
  // Set for a user added by Add User that has not been written yet: its first write appends it
  // after the last user of USERS as the file is then, with the whole SIG user record (values
  // and bit maps 1 and 2 zero). Reading a user clears it.
  bool new_user = false;
};

// Sets the current user to a cleared user: texts and the two yymmdd dates empty, the shown
// dates "00/00/00", protocol "Z", screen lines 23, deleted "N", numbers and flags 0, the
// QXUSERS.INF texts and one-character settings blank. Files downloaded today and the cost per
// hour keep their values; the raw records, bit maps and extended record number are not touched.
void ClearUserFields(CurrentUser& user);

// Sets the registration bit, in memory, of every conference of the current SIG in which the
// user is not registered, whose required security level is not above `security_level`, and
// whose bit is set in the SIG's automatic-registration map.
void ApplyAutomaticRegistrations(const UserFileSet& files, int security_level, CurrentUser& user);

}  // namespace brmk
