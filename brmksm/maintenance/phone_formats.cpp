/*
 * Reads the whole user file into memory, lays out both phone fields of each record in place, and
 * writes the file back through a work file only if at least one user changed.
 */
#include "brmksm/maintenance/phone_formats.h"

#include <algorithm>
#include <string>
#include <vector>

#include "brmksm/maintenance/phone_layout.h"
#include "brmksm/records/users_record.h"

namespace brmk::brmksm {

namespace {

constexpr std::size_t kRecordBytes = kUserRecordBytes;

// Lays out one phone field in place; true when it changed.
bool LayOut(std::uint8_t* field) {
  // The old text is copied first because the field is overwritten before the comparison. The new
  // text has exactly the field's width, so the copy cannot run into the next field.
  const std::string old_field(reinterpret_cast<const char*>(field), kPhoneFieldWidth);
  const std::string new_field = StandardPhoneLayout(old_field);
  std::copy(new_field.begin(), new_field.end(), field);
  return new_field != old_field;
}

}  // namespace

PhoneOutcome StandardizePhones(const MaintenanceFiles& files,
                               const std::function<void(std::int64_t count)>& count) {
  PhoneOutcome outcome;
  std::vector<std::uint8_t> users;
  if (DosError error = ReadWholeFileBytes(files.users, users); error != kOk) {
    outcome.end = FailedOn(error, files.users);
    return outcome;
  }
  const std::int64_t user_count = RecordCount(users, kRecordBytes);
  for (std::int64_t i = 1; i <= user_count; ++i) {
    std::uint8_t* record = users.data() + (i - 1) * kRecordBytes;
    // Two separate calls, not one || expression, which would skip the voice phone whenever the
    // data phone had changed. A user with both changed still counts once.
    const bool data_changed = LayOut(record + offsetof(UsersRecord, data_phone));
    const bool voice_changed = LayOut(record + offsetof(UsersRecord, voice_phone));
    if (data_changed || voice_changed) {
      ++outcome.changed;
    }
    if (i % kProgressStep == 0 && count) {
      count(i);
    }
  }
  if (outcome.changed == 0) {
    return outcome;
  }
  outcome.end =
      RewriteFile({.target_dos_path = files.users, .work_dos_path = files.users + ".BUF"}, users);
  return outcome;
}

}  // namespace brmk::brmksm
