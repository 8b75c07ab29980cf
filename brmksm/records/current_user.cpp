/*
 * Resets the user held in memory and raises its registrations from a SIG's settings. Both
 * functions change just the CurrentUser passed in and touch no file, so a result lasts only once
 * the user is written.
 */
#include "brmksm/records/current_user.h"

#include "common/day_numbers.h"
#include "common/sig_files.h"

namespace brmk {

void ClearUserFields(CurrentUser& user) {
  UserFields& u = user.fields;
  // Taken out first, since the next assignment resets the whole struct.
  const int files_downloaded_today = u.files_downloaded_today;
  u = UserFields{};
  u.files_downloaded_today = files_downloaded_today;
  u.last_called = std::string(kNoDateText);
  u.expiration = std::string(kNoDateText);
  u.date_of_birth = std::string(kNoDateText);
  u.date_of_birth_stored = kInvalidDayNumber;
  u.protocol = "Z";
  u.screen_lines = 23;
  u.deleted = "N";

  QxUserFields& q = user.qx;
  const float cost_per_hour = q.cost_per_hour;
  q = QxUserFields{};
  q.cost_per_hour = cost_per_hour;
  q.street1 = std::string(40, ' ');
  q.street2 = std::string(40, ' ');
  q.city = std::string(25, ' ');
  q.state = std::string(15, ' ');
  q.postal_code = std::string(10, ' ');
  q.country = std::string(15, ' ');
  q.text_163 = std::string(8, ' ');
  q.sex = " ";
  q.user_comment = std::string(70, ' ');
  q.sysop_comment = std::string(70, ' ');
  q.text_312 = std::string(25, ' ');
  q.clear_screen = " ";
  q.scroll_header = " ";
  q.highlight = " ";
}

void ApplyAutomaticRegistrations(const UserFileSet& files, int security_level, CurrentUser& user) {
  for (int c = 0; c < files.conferences; ++c) {
    // The level list may be shorter than the conference count: with 10 conferences and 8 levels,
    // conferences 8 and 9 stay as they are.
    if (static_cast<std::size_t>(c) >= files.required_levels.size()) {
      break;
    }
    if (!TestBit(user.registration, c) && files.required_levels[c] <= security_level &&
        TestBit(files.auto_registration, c)) {
      SetBit(user.registration, c);
    }
  }
}

}  // namespace brmk
