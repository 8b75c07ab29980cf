#pragma once
// The 400-byte record of the USERS file, byte for byte, and the fields of a user decoded from
// it. Numbers are little-endian; texts are fixed-width code page 437 bytes, kept at full width
// when decoded. The "kept" ranges belong to the BBS: they are never decoded and never written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace brmk {

inline constexpr int kUserRecordBytes = 400;

struct UsersRecord {
  std::array<std::uint8_t, 25> name;        // upper case
  std::array<std::uint8_t, 24> city_state;  // upper case
  std::array<std::uint8_t, 12> password;    // upper case
  std::array<std::uint8_t, 13> data_phone;
  std::array<std::uint8_t, 13> voice_phone;
  std::array<std::uint8_t, 6> last_called;  // yymmdd
  std::array<std::uint8_t, 5> kept_93;
  std::uint8_t kept_98;
  std::uint8_t protocol;  // transfer protocol letter
  std::uint8_t kept_100;
  std::array<std::uint8_t, 6> kept_101;
  std::uint8_t security_level;  // unsigned, 0-255
  std::array<std::uint8_t, 2> times_called;
  std::uint8_t screen_lines;  // unsigned
  std::array<std::uint8_t, 2> files_uploaded;
  std::array<std::uint8_t, 2> files_downloaded;
  std::array<std::uint8_t, 8> bytes_downloaded_today;  // MBF double
  std::array<std::uint8_t, 25> alias;                  // upper case
  std::array<std::uint8_t, 4> messages_left;
  std::array<std::uint8_t, 28> kept_152;
  std::array<std::uint8_t, 2> files_downloaded_today;
  std::uint8_t flags;  // see kFlag... below
  std::array<std::uint8_t, 2> minutes_today;
  std::array<std::uint8_t, 6> expiration;  // yymmdd
  std::array<std::uint8_t, 17> kept_191;
  std::array<std::uint8_t, 8> total_bytes_downloaded;  // MBF double
  std::array<std::uint8_t, 8> total_bytes_uploaded;    // MBF double
  std::uint8_t deleted;                                // "Y" or "N"
  std::array<std::uint8_t, 162> kept_225;
  std::array<std::uint8_t, 2> date_of_birth;  // day number
  std::array<std::uint8_t, 2> ext_record;     // QXUSERS.INF and SIG user record
  std::array<std::uint8_t, 9> kept_391;
};

static_assert(sizeof(UsersRecord) == kUserRecordBytes);
static_assert(offsetof(UsersRecord, city_state) == 25);
static_assert(offsetof(UsersRecord, password) == 49);
static_assert(offsetof(UsersRecord, data_phone) == 61);
static_assert(offsetof(UsersRecord, voice_phone) == 74);
static_assert(offsetof(UsersRecord, last_called) == 87);
static_assert(offsetof(UsersRecord, kept_93) == 93);
static_assert(offsetof(UsersRecord, kept_98) == 98);
static_assert(offsetof(UsersRecord, protocol) == 99);
static_assert(offsetof(UsersRecord, kept_100) == 100);
static_assert(offsetof(UsersRecord, kept_101) == 101);
static_assert(offsetof(UsersRecord, security_level) == 107);
static_assert(offsetof(UsersRecord, times_called) == 108);
static_assert(offsetof(UsersRecord, screen_lines) == 110);
static_assert(offsetof(UsersRecord, files_uploaded) == 111);
static_assert(offsetof(UsersRecord, files_downloaded) == 113);
static_assert(offsetof(UsersRecord, bytes_downloaded_today) == 115);
static_assert(offsetof(UsersRecord, alias) == 123);
static_assert(offsetof(UsersRecord, messages_left) == 148);
static_assert(offsetof(UsersRecord, kept_152) == 152);
static_assert(offsetof(UsersRecord, files_downloaded_today) == 180);
static_assert(offsetof(UsersRecord, flags) == 182);
static_assert(offsetof(UsersRecord, minutes_today) == 183);
static_assert(offsetof(UsersRecord, expiration) == 185);
static_assert(offsetof(UsersRecord, kept_191) == 191);
static_assert(offsetof(UsersRecord, total_bytes_downloaded) == 208);
static_assert(offsetof(UsersRecord, total_bytes_uploaded) == 216);
static_assert(offsetof(UsersRecord, deleted) == 224);
static_assert(offsetof(UsersRecord, kept_225) == 225);
static_assert(offsetof(UsersRecord, date_of_birth) == 387);
static_assert(offsetof(UsersRecord, ext_record) == 389);
static_assert(offsetof(UsersRecord, kept_391) == 391);

inline constexpr std::uint8_t kFlagPrivateFilesOk = 0x01;
inline constexpr std::uint8_t kFlagPrivateFilesAvailable = 0x02;
inline constexpr std::uint8_t kFlagStealth = 0x04;

// A stored files-downloaded-today above this reads as 0.
inline constexpr int kMaxFilesDownloadedToday = 1000;
// Minutes used today as read for a user of security level 0.
inline constexpr int kMinutesOfLevelZero = 32000;

// The fields of the USERS record as the program holds them. Texts are byte strings (code page
// 437); the dates last called and expiration are held as "mm/dd/yy" for display and as
// "yymmdd" for writing, the date of birth as "mm/dd/yy" and as the day number last read.
struct UserFields {
  std::string name, city_state, password, data_phone, voice_phone;
  std::string last_called, last_called_yymmdd;
  std::string protocol;
  int security_level = 0;
  int times_called = 0;
  int screen_lines = 0;
  int files_uploaded = 0;
  int files_downloaded = 0;
  double bytes_downloaded_today = 0;
  std::string alias;
  std::int32_t messages_left = 0;
  int files_downloaded_today = 0;
  bool private_files_ok = false;
  bool private_files_available = false;
  bool stealth = false;
  int minutes_today = 0;
  std::string expiration, expiration_yymmdd;
  double total_bytes_downloaded = 0;
  double total_bytes_uploaded = 0;
  std::string deleted;
  std::string date_of_birth;
  std::int16_t date_of_birth_stored = 0;
};

// Decodes every field of `record` (not the extended record number), applying the two read
// rules: a files-downloaded-today above 1000 reads as 0, and security level 0 gives minutes
// used today 32000. Dates become "mm/dd/yy"; an invalid date of birth gives "00/00/00".
void DecodeUsersRecord(const UsersRecord& record, UserFields& fields);

// Puts every field into `record` at its offset, leaving the kept ranges untouched. A text is
// written over its range character by character: one shorter than its field replaces only as
// many bytes as it has characters. The date of birth is written as the day number of its text;
// a text still equal to the one the stored day number gave keeps that day number (so that a
// date read and not changed is written back as it was, whatever its century). Only flag bits
// 0-2 are written.
void EncodeUsersRecord(const UserFields& fields, std::int32_t ext_record, UsersRecord& record);

}  // namespace brmk
