/*
 * Translates between the raw 400-byte USERS record and the decoded fields the program works with.
 * Decoding overwrites the whole set of fields; encoding lays them over a record that must already
 * hold the bytes read, since the kept ranges are not touched and would otherwise go to disk with
 * whatever the buffer held. The two directions are not exact mirrors: values replaced by a read
 * rule are encoded in their replaced form.
 */
#include "brmksm/records/users_record.h"

#include "brmksm/records/field_bytes.h"
#include "brmksm/records/mbf.h"
#include "common/day_numbers.h"
#include "common/text.h"

namespace brmk {

void DecodeUsersRecord(const UsersRecord& record, UserFields& fields) {
  fields.name = FieldBytesText(record.name);
  fields.city_state = FieldBytesText(record.city_state);
  fields.password = FieldBytesText(record.password);
  fields.data_phone = FieldBytesText(record.data_phone);
  fields.voice_phone = FieldBytesText(record.voice_phone);
  fields.last_called_yymmdd = FieldBytesText(record.last_called);
  // Encoding writes only the yymmdd form, so a change made to the display text alone never reaches
  // the record.
  fields.last_called = YymmddToText(fields.last_called_yymmdd);
  fields.protocol = FieldBytesText(record.protocol);
  fields.security_level = record.security_level;
  fields.times_called = GetInt16(record.times_called.data());
  fields.screen_lines = record.screen_lines;
  fields.files_uploaded = GetInt16(record.files_uploaded.data());
  fields.files_downloaded = GetInt16(record.files_downloaded.data());
  fields.bytes_downloaded_today = MbfToDouble(record.bytes_downloaded_today.data());
  fields.alias = FieldBytesText(record.alias);
  fields.messages_left = GetInt32(record.messages_left.data());
  const int files_today = GetInt16(record.files_downloaded_today.data());
  // 1000 stays 1000 while 1001 becomes 0, and that 0 is what the next encode stores. A negative
  // count passes through unchanged.
  fields.files_downloaded_today = files_today > kMaxFilesDownloadedToday ? 0 : files_today;
  fields.private_files_ok = (record.flags & kFlagPrivateFilesOk) != 0;
  fields.private_files_available = (record.flags & kFlagPrivateFilesAvailable) != 0;
  fields.stealth = (record.flags & kFlagStealth) != 0;
  // For level 0 the stored minutes are not looked at. The 32000 put in their place still fits the
  // signed 16-bit field when it is encoded.
  fields.minutes_today =
      record.security_level == 0 ? kMinutesOfLevelZero : GetInt16(record.minutes_today.data());
  fields.expiration_yymmdd = FieldBytesText(record.expiration);
  fields.expiration = YymmddToText(fields.expiration_yymmdd);
  fields.total_bytes_downloaded = MbfToDouble(record.total_bytes_downloaded.data());
  fields.total_bytes_uploaded = MbfToDouble(record.total_bytes_uploaded.data());
  fields.deleted = FieldBytesText(record.deleted);
  fields.date_of_birth_stored = GetInt16(record.date_of_birth.data());
  // The day number and its text are set as a pair, because encoding compares them to tell whether
  // the date was edited.
  fields.date_of_birth = DayNumberToText(fields.date_of_birth_stored);
}

void EncodeUsersRecord(const UserFields& fields, std::int32_t ext_record, UsersRecord& record) {
  // Bytes past the end of a shorter text survive: "ANN" laid over "ROBERT" leaves "ANNERT". Edited
  // texts therefore have to arrive padded to the full width of their field.
  WriteTextOver(record.name, fields.name);
  WriteTextOver(record.city_state, fields.city_state);
  WriteTextOver(record.password, fields.password);
  WriteTextOver(record.data_phone, fields.data_phone);
  WriteTextOver(record.voice_phone, fields.voice_phone);
  WriteTextOver(record.last_called, fields.last_called_yymmdd);
  WriteTextOver(record.protocol, fields.protocol);
  // Only the low byte is kept: 255 is stored as 255, but 256 would be stored as 0.
  record.security_level = static_cast<std::uint8_t>(fields.security_level & 0xFF);
  PutInt16(record.times_called.data(), fields.times_called);
  record.screen_lines = static_cast<std::uint8_t>(fields.screen_lines & 0xFF);
  PutInt16(record.files_uploaded.data(), fields.files_uploaded);
  PutInt16(record.files_downloaded.data(), fields.files_downloaded);
  DoubleToMbf(fields.bytes_downloaded_today, record.bytes_downloaded_today.data());
  WriteTextOver(record.alias, fields.alias);
  PutInt32(record.messages_left.data(), fields.messages_left);
  PutInt16(record.files_downloaded_today.data(), fields.files_downloaded_today);
  // The byte is built anew from the three booleans, not merged with the old one: private files ok
  // plus stealth gives 0x01 | 0x04 = 0x05.
  record.flags =
      static_cast<std::uint8_t>((fields.private_files_ok ? kFlagPrivateFilesOk : 0) |
                                (fields.private_files_available ? kFlagPrivateFilesAvailable : 0) |
                                (fields.stealth ? kFlagStealth : 0));
  PutInt16(record.minutes_today.data(), fields.minutes_today);
  WriteTextOver(record.expiration, fields.expiration_yymmdd);
  DoubleToMbf(fields.total_bytes_downloaded, record.total_bytes_downloaded.data());
  DoubleToMbf(fields.total_bytes_uploaded, record.total_bytes_uploaded.data());
  WriteTextOver(record.deleted, fields.deleted);
  // A two-digit year cannot tell 1925 from 2025, so converting unedited text back could move the
  // date by a century. An invalid stored number that shows as "00/00/00" is likewise kept while
  // the text stays the same.
  const bool birth_unchanged = fields.date_of_birth == DayNumberToText(fields.date_of_birth_stored);
  PutInt16(record.date_of_birth.data(),
           birth_unchanged ? fields.date_of_birth_stored : TextToDayNumber(fields.date_of_birth));
  PutInt16(record.ext_record.data(), ext_record);
}

}  // namespace brmk
