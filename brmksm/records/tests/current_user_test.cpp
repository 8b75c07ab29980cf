/*
 * Checks two operations on a CurrentUser held in memory, without opening a file. The first test
 * fills a user with values, clears it and compares both the defaults and what must survive. The
 * second builds levels and a bit map by hand in a UserFileSet and applies them twice to the same
 * user, so the second call starts from the bits the first one left.
 */
#include "brmksm/records/current_user.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sig_files.h"

namespace brmk {
namespace {

TEST(ClearUserFields, ClearsAllButTwoValues) {
  CurrentUser user;
  // These values differ from the defaults, so a reset that is left out shows up below.
  user.fields.name = "SOMEONE";
  user.fields.security_level = 50;
  user.fields.files_downloaded_today = 17;
  user.fields.bytes_downloaded_today = 5;
  user.fields.stealth = true;
  user.fields.last_called_yymmdd = "950101";
  user.fields.date_of_birth = "01/01/70";
  user.fields.date_of_birth_stored = -3651;
  user.qx.cost_per_hour = 2.5f;
  user.qx.money_used = 3;
  user.qx.number_337 = 9;
  user.qx.city = "X";
  user.registration = {0xFF};
  user.ext_record = 7;

  ClearUserFields(user);

  const UserFields& u = user.fields;
  EXPECT_EQ(u.name, "");
  EXPECT_EQ(u.last_called_yymmdd, "");
  EXPECT_EQ(u.expiration_yymmdd, "");
  EXPECT_EQ(u.last_called, "00/00/00");
  EXPECT_EQ(u.expiration, "00/00/00");
  EXPECT_EQ(u.date_of_birth, "00/00/00");
  EXPECT_EQ(u.date_of_birth_stored, -32768);
  EXPECT_EQ(u.protocol, "Z");
  EXPECT_EQ(u.security_level, 0);
  EXPECT_EQ(u.screen_lines, 23);
  EXPECT_EQ(u.bytes_downloaded_today, 0);
  EXPECT_EQ(u.minutes_today, 0);
  EXPECT_EQ(u.deleted, "N");
  EXPECT_FALSE(u.stealth);
  EXPECT_EQ(user.qx.money_used, 0);
  EXPECT_EQ(user.qx.number_337, 0);
  // The QXUSERS texts are cleared to blanks at full field width, while the USERS name becomes an
  // empty string.
  EXPECT_EQ(user.qx.city, std::string(25, ' '));
  EXPECT_EQ(user.qx.user_comment, std::string(70, ' '));
  EXPECT_EQ(user.qx.highlight, " ");

  // Not touched.
  EXPECT_EQ(u.files_downloaded_today, 17);
  EXPECT_EQ(user.qx.cost_per_hour, 2.5f);
  EXPECT_EQ(user.registration, ConferenceMap{0xFF});
  EXPECT_EQ(user.ext_record, 7);
}

TEST(AutomaticRegistrations, RegisterWhereTheLevelReachesAndTheSigSaysSo) {
  UserFileSet files;
  files.conferences = 10;
  files.required_levels = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  ConferenceMap auto_map(2, 0);
  for (int c : {1, 2, 3, 9}) {
    SetBit(auto_map, c);
  }
  files.auto_registration = auto_map;

  CurrentUser user;
  user.registration = ConferenceMap(2, 0);
  SetBit(user.registration, 5);  // registered by hand, stays
  // Level 20 reaches conferences 0 to 2 and the map allows 1, 2, 3 and 9, so only 1 and 2 are
  // added.
  ApplyAutomaticRegistrations(files, 20, user);
  for (int c = 0; c < 10; ++c) {
    EXPECT_EQ(TestBit(user.registration, c), c == 1 || c == 2 || c == 5) << c;
  }
  ApplyAutomaticRegistrations(files, 255, user);
  EXPECT_TRUE(TestBit(user.registration, 9));
  EXPECT_TRUE(TestBit(user.registration, 3));
  // Level 255 reaches conference 0 as well, but its bit is not set in auto_map.
  EXPECT_FALSE(TestBit(user.registration, 0));
}

}  // namespace
}  // namespace brmk
