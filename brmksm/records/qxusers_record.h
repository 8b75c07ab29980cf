#pragma once
// The 400-byte record of QXUSERS.INF (address, comments, money and time accounting), byte for
// byte, and its fields as the program holds them. Texts may contain NUL bytes; they are kept
// as stored (full width) and written back cut or padded with blanks to their width.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "brmksm/records/users_record.h"

namespace brmk {

struct QxUsersRecord {
  std::array<std::uint8_t, 2> last_payment;          // day number; 0 or below = none
  std::array<std::uint8_t, 4> cost_per_hour;         // IEEE single
  std::array<std::uint8_t, 4> hours_used;            // IEEE single
  std::array<std::uint8_t, 4> money_used;            // IEEE single
  std::array<std::uint8_t, 4> total_money_received;  // IEEE single
  std::array<std::uint8_t, 40> street1;
  std::array<std::uint8_t, 40> street2;
  std::array<std::uint8_t, 25> city;
  std::array<std::uint8_t, 15> state;
  std::array<std::uint8_t, 10> postal_code;
  std::array<std::uint8_t, 15> country;
  std::array<std::uint8_t, 8> text_163;  // not interpreted; blank when cleared
  std::uint8_t sex;
  std::array<std::uint8_t, 70> user_comment;
  std::array<std::uint8_t, 70> sysop_comment;
  std::array<std::uint8_t, 25> text_312;   // not interpreted; blank when cleared
  std::array<std::uint8_t, 2> number_337;  // not interpreted; 0 when cleared
  std::array<std::uint8_t, 2> number_339;  // not interpreted; 0 when cleared
  std::uint8_t clear_screen;               // between messages
  std::uint8_t scroll_header;              // on multi-screen messages
  std::uint8_t highlight;                  // method for view and flag
  std::array<std::uint8_t, 56> kept_344;
};

static_assert(sizeof(QxUsersRecord) == kUserRecordBytes);
static_assert(offsetof(QxUsersRecord, cost_per_hour) == 2);
static_assert(offsetof(QxUsersRecord, hours_used) == 6);
static_assert(offsetof(QxUsersRecord, money_used) == 10);
static_assert(offsetof(QxUsersRecord, total_money_received) == 14);
static_assert(offsetof(QxUsersRecord, street1) == 18);
static_assert(offsetof(QxUsersRecord, street2) == 58);
static_assert(offsetof(QxUsersRecord, city) == 98);
static_assert(offsetof(QxUsersRecord, state) == 123);
static_assert(offsetof(QxUsersRecord, postal_code) == 138);
static_assert(offsetof(QxUsersRecord, country) == 148);
static_assert(offsetof(QxUsersRecord, text_163) == 163);
static_assert(offsetof(QxUsersRecord, sex) == 171);
static_assert(offsetof(QxUsersRecord, user_comment) == 172);
static_assert(offsetof(QxUsersRecord, sysop_comment) == 242);
static_assert(offsetof(QxUsersRecord, text_312) == 312);
static_assert(offsetof(QxUsersRecord, number_337) == 337);
static_assert(offsetof(QxUsersRecord, number_339) == 339);
static_assert(offsetof(QxUsersRecord, clear_screen) == 341);
static_assert(offsetof(QxUsersRecord, scroll_header) == 342);
static_assert(offsetof(QxUsersRecord, highlight) == 343);
static_assert(offsetof(QxUsersRecord, kept_344) == 344);

struct QxUserFields {
  int last_payment = 0;
  float cost_per_hour = 0;
  float hours_used = 0;
  float money_used = 0;
  float total_money_received = 0;
  std::string street1, street2, city, state, postal_code, country;
  std::string text_163;
  std::string sex;
  std::string user_comment, sysop_comment;
  std::string text_312;
  int number_337 = 0;
  int number_339 = 0;
  std::string clear_screen, scroll_header, highlight;
};

void DecodeQxUsersRecord(const QxUsersRecord& record, QxUserFields& fields);
// Puts every field into `record` at its offset; the kept range 344-399 is left untouched.
void EncodeQxUsersRecord(const QxUserFields& fields, QxUsersRecord& record);

}  // namespace brmk
