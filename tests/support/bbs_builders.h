#pragma once
// Builders of BBS files from readable descriptions, for test fixtures and the demo BBS: the
// configuration file SRCONFIG, the SIG list, SIG files, ".sec" maps and ".lst" names, the node
// status file NODEINFO.DAT, message bases, raw USERS and QXUSERS.INF records, SIG user
// records. Every builder returns the bytes; WriteHostFile puts them on disk.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/sig_files.h"

namespace brmk::builders {

using Bytes = std::vector<std::uint8_t>;

// Writes a file at a host path, creating its directories. False when it cannot be written.
bool WriteHostFile(const std::filesystem::path& path, const Bytes& bytes);
bool WriteHostFile(const std::filesystem::path& path, std::string_view text);

// A DOS text file: every line followed by CR LF.
std::string TextLines(const std::vector<std::string>& lines);

// SRCONFIG with `line_count` lines; the lines given by number (1-based) hold their text, the
// others are empty.
std::string SrconfigText(const std::map<int, std::string>& lines, int line_count = 222);

// The SIG list: one 64-byte record per SIG, the name blank-padded in bytes 2 to 28.
Bytes SigList(const std::vector<std::string>& names);

// One conference record of `record_len_bytes` bytes: the text fields blank-padded at their
// offsets and the required security level at offset 281 (fields that do not fit are cut).
Bytes ConferenceRecordBytes(const Conference& conference, int record_len_bytes);
// A SIG file: the record length, then one record per conference.
Bytes SigFile(const std::vector<Conference>& conferences, int record_len_bytes = 300);

// A conference bit map of B bytes for `conference_count` conferences with the given bits set.
Bytes ConferenceBitMap(int conference_count, const std::vector<int>& set_bits);

// A node of NODEINFO.DAT (128-byte records; the record at offset 0 is the first given).
struct NodeRecord {
  int activity = 2;  // 2 = waiting for a call
  int chat_number = 0;
  std::string user_name;  // empty: nobody on the node
  std::string from;
};
Bytes NodeInfo(const std::vector<NodeRecord>& records);

// A message base: the file header block, then each message as a header block whose byte 9
// holds its count of 128-byte blocks, and its body blank-padded to whole blocks.
Bytes MessageBase(const std::vector<std::string>& bodies);

// An 8-byte Microsoft Binary Format double, rounded to nearest.
std::array<std::uint8_t, 8> MbfDouble(double value);
// The day number of a date: 1 = 1 January 1980 (valid for 1901 to 2099).
int DayNumber(int year, int month, int day);

inline constexpr std::size_t kUserRecordBytes = 400;

// The fields of a USERS record. `raw` is the record the fields are written over, so that the
// bytes no field covers can be given too.
struct UserFields {
  std::array<std::uint8_t, kUserRecordBytes> raw{};
  std::string name, city_state, password, data_phone, voice_phone;
  std::string last_called = "000000";  // yymmdd
  char protocol = 'Z';
  int security_level = 0;
  int times_called = 0;
  int screen_lines = 23;
  int files_uploaded = 0, files_downloaded = 0;
  double bytes_downloaded_today = 0;
  std::string alias;
  std::int32_t messages_left = 0;
  int files_downloaded_today = 0;
  int flags = 0;  // bit 0 private files OK, bit 1 private files available, bit 2 stealth
  int minutes_today = 0;
  std::string expiration = "000000";  // yymmdd
  double total_bytes_downloaded = 0, total_bytes_uploaded = 0;
  char deleted = 'N';
  int birth_day_number = 0;
  int extended_record = 0;
};
Bytes UsersRecord(const UserFields& user);

// The fields of a QXUSERS.INF record, written over `raw` like UserFields.
struct ExtendedUserFields {
  std::array<std::uint8_t, kUserRecordBytes> raw{};
  int last_payment_day_number = 0;
  float cost_per_hour = 0, hours_used = 0, money_used = 0, money_received = 0;
  std::string street1, street2, city, state, postal_code, country;
  char sex = ' ';
  std::string user_comment, sysop_comment;
  char clear_screen = 'Y', scroll_header = 'Y', highlight_method = 'Y';
};
Bytes QxusersRecord(const ExtendedUserFields& user);

// A SIG user record for a SIG of `conference_count` conferences: 4N zero bytes, two zero maps,
// the registration map and the co-SysOp map.
Bytes SigUserRecord(int conference_count, const std::vector<int>& registered,
                    const std::vector<int>& cosysop);

}  // namespace brmk::builders
