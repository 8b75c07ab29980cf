/*
 * Turns readable structs and lists into the byte images of BBS data files; WriteHostFile then puts
 * such bytes on disk. A fixed-size record starts as a filled buffer (zeros, blanks or the caller's
 * `raw` bytes) and its fields are written over that at fixed offsets, so a byte no field covers
 * keeps the fill. Records are laid out in the order given. The functions keep no state between
 * calls, and ConferenceBitMap and MbfDouble serve the record builders here as well as outside
 * callers.
 */
#include "tests/support/bbs_builders.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "common/clock.h"
#include "common/node_status.h"
#include "common/text.h"

namespace brmk::builders {

namespace {

// Writes `text` blank-padded over `width` bytes at `offset`, as far as the buffer reaches.
void PutText(std::uint8_t* buffer, std::size_t buffer_bytes, std::size_t offset, std::size_t width,
             std::string_view text) {
  // Offsets are unsigned, so without this test the subtraction below would wrap to a huge width.
  // In a 50-byte record, a 25-byte field at 40 is cut to 10 bytes and a field at 65 is skipped.
  if (offset >= buffer_bytes) {
    return;
  }
  PutField(buffer + offset, std::min(width, buffer_bytes - offset), text);
}

// Writes 8 bytes at `p` with no bounds check, so the caller must have that much room.
void PutMbf(std::uint8_t* p, double value) {
  const std::array<std::uint8_t, 8> mbf = MbfDouble(value);
  std::copy(mbf.begin(), mbf.end(), p);
}

}  // namespace

bool WriteHostFile(const std::filesystem::path& path, const Bytes& bytes) {
  return WriteHostFile(path,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteHostFile(const std::filesystem::path& path, std::string_view text) {
  // The result of create_directories is not looked at: if a directory is missing, opening the file
  // fails and the stream reports it.
  std::error_code error;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), error);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

std::string TextLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

std::string SrconfigText(const std::map<int, std::string>& lines, int line_count) {
  std::vector<std::string> all(static_cast<std::size_t>(line_count));
  for (const auto& [number, text] : lines) {
    if (number >= 1 && number <= line_count) {
      all[static_cast<std::size_t>(number - 1)] = text;
    }
  }
  return TextLines(all);
}

Bytes SigList(const std::vector<std::string>& names) {
  Bytes bytes(names.size() * kSigListRecordBytes, 0);
  for (std::size_t s = 0; s < names.size(); ++s) {
    PutField(bytes.data() + s * kSigListRecordBytes + kSigNameOffset, kSigNameWidth, names[s]);
  }
  return bytes;
}

Bytes ConferenceRecordBytes(const Conference& conference, int record_len_bytes) {
  // A negative length is taken as 0 before the cast to an unsigned size. Blanks are the fill, so
  // text fields and gaps alike read as empty text.
  Bytes record(static_cast<std::size_t>(std::max(record_len_bytes, 0)), ' ');
  std::uint8_t* p = record.data();
  const std::size_t n = record.size();
  PutText(p, n, 0, 40, conference.message_base_path);
  PutText(p, n, 40, 25, conference.name);
  PutText(p, n, 65, 35, conference.dir_lst_path);
  PutText(p, n, 100, 30, conference.dlpath_lst_path);
  PutText(p, n, 130, 30, conference.public_upload_dir);
  PutText(p, n, 160, 30, conference.private_upload_dir);
  PutText(p, n, 190, 30, conference.public_upload_dir_file);
  PutText(p, n, 220, 30, conference.private_upload_dir_file);
  // The level is one byte at offset 281, so a record needs at least 282 bytes to carry it; a
  // shorter one goes without.
  if (n > 281) {
    record[281] = static_cast<std::uint8_t>(conference.required_security_level);
  }
  return record;
}

Bytes SigFile(const std::vector<Conference>& conferences, int record_len_bytes) {
  // The two-byte record length comes before the first record, so record i (from 0) starts at 2 + i
  // * length. Three conferences at 300 bytes make a file of 902 bytes.
  Bytes bytes(2);
  PutInt16(bytes.data(), record_len_bytes);
  for (const Conference& conference : conferences) {
    const Bytes record = ConferenceRecordBytes(conference, record_len_bytes);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

Bytes ConferenceBitMap(int conference_count, const std::vector<int>& set_bits) {
  std::vector<std::uint8_t> map(static_cast<std::size_t>(BitmapBytes(conference_count)), 0);
  for (const int bit : set_bits) {
    SetBit(map, bit);
  }
  return map;
}

Bytes NodeInfo(const std::vector<NodeRecord>& records) {
  Bytes bytes;
  for (const NodeRecord& node : records) {
    // The struct is copied to the file byte for byte, so its memory layout is the file's layout.
    // The braces zero the fields that are not set below.
    NodeStatusRecord record{};
    record.activity_code = static_cast<std::uint8_t>(node.activity);
    PutInt16(record.chat_number, node.chat_number);
    PutField(record.user_name, sizeof record.user_name, node.user_name);
    PutField(record.from, sizeof record.from, node.from);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&record);
    bytes.insert(bytes.end(), raw, raw + sizeof record);
  }
  return bytes;
}

Bytes MessageBase(const std::vector<std::string>& bodies) {
  constexpr std::size_t kBlockBytes = 128;
  Bytes bytes(kBlockBytes, 0);
  for (const std::string& body : bodies) {
    // Rounds up to whole blocks: 128 bytes take 1 block, 129 take 2, and an empty body takes none,
    // leaving a message that is just its header.
    const std::size_t body_blocks = (body.size() + kBlockBytes - 1) / kBlockBytes;
    Bytes header(kBlockBytes, 0);
    // The count includes the header block itself, so a 200-byte body gives 2 + 1 = 3. It has one
    // byte, which limits a body to 254 blocks, or 32,512 bytes.
    header[9] = static_cast<std::uint8_t>(body_blocks + 1);
    bytes.insert(bytes.end(), header.begin(), header.end());
    Bytes padded(body_blocks * kBlockBytes, ' ');
    std::copy(body.begin(), body.end(), padded.begin());
    bytes.insert(bytes.end(), padded.begin(), padded.end());
  }
  return bytes;
}

// Bytes 0 to 6 hold the mantissa, low byte first, with the sign in the top bit of byte 6; byte 7
// holds the exponent. For -10, frexp gives 0.625 and 4, so the mantissa is 0.25 * 2^55 = 2^53,
// which puts 0x20 in byte 6. The sign makes that 0xA0, and the exponent byte is 4 + 128 = 132.
std::array<std::uint8_t, 8> MbfDouble(double value) {
  std::array<std::uint8_t, 8> mbf{};
  // An exponent byte of 0 means zero in this format, so eight zero bytes are the number 0.
  // Infinities and NaN have no encoding and become 0 too.
  if (value == 0 || !std::isfinite(value)) {
    return mbf;
  }
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
  // value = (1 + m / 2^55) * 2^(e - 129) with 1 + m = 2 * fraction.
  auto mantissa =
      static_cast<std::uint64_t>(std::llround((2 * fraction - 1) * std::ldexp(1.0, 55)));
  int mbf_exponent = exponent + 128;
  // Bit 55 is where the sign goes, so a mantissa rounded up to 2^55 has to carry into the exponent
  // instead.
  if (mantissa >> 55 != 0) {
    mantissa = 0;
    ++mbf_exponent;
  }
  // Magnitudes below 2^-128 would need an exponent byte under 1, and become zero.
  if (mbf_exponent <= 0) {
    return mbf;
  }
  // Keeps the cast to one byte from wrapping; the mantissa is left as it is.
  mbf_exponent = std::min(mbf_exponent, 255);
  for (int i = 0; i < 7; ++i) {
    mbf[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  }
  if (value < 0) {
    mbf[6] |= 0x80;
  }
  mbf[7] = static_cast<std::uint8_t>(mbf_exponent);
  return mbf;
}

// Counting from 31 December 1979 makes 1 January 1980 day 1 and 1 February 1980 day 32; earlier
// dates give 0 or less.
int DayNumber(int year, int month, int day) {
  return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(1979, 12, 31));
}

// Each field is written even when it holds its default, so `raw` shows through just in the gaps,
// such as bytes 152 to 179 and 225 to 386. To put odd bytes where a field lies, set that field or
// patch the returned record.
Bytes UsersRecord(const UserFields& user) {
  Bytes record(user.raw.begin(), user.raw.end());
  std::uint8_t* p = record.data();
  PutField(p + 0, 25, user.name);
  PutField(p + 25, 24, user.city_state);
  PutField(p + 49, 12, user.password);
  PutField(p + 61, 13, user.data_phone);
  PutField(p + 74, 13, user.voice_phone);
  PutField(p + 87, 6, user.last_called);
  p[99] = static_cast<std::uint8_t>(user.protocol);
  // Single-byte numbers keep their low 8 bits, so values are meant to be 0 to 255.
  p[107] = static_cast<std::uint8_t>(user.security_level);
  PutInt16(p + 108, user.times_called);
  p[110] = static_cast<std::uint8_t>(user.screen_lines);
  PutInt16(p + 111, user.files_uploaded);
  PutInt16(p + 113, user.files_downloaded);
  PutMbf(p + 115, user.bytes_downloaded_today);
  PutField(p + 123, 25, user.alias);
  PutInt32(p + 148, user.messages_left);
  PutInt16(p + 180, user.files_downloaded_today);
  p[182] = static_cast<std::uint8_t>(user.flags);
  PutInt16(p + 183, user.minutes_today);
  PutField(p + 185, 6, user.expiration);
  PutMbf(p + 208, user.total_bytes_downloaded);
  PutMbf(p + 216, user.total_bytes_uploaded);
  p[224] = static_cast<std::uint8_t>(user.deleted);
  PutInt16(p + 387, user.birth_day_number);
  PutInt16(p + 389, user.extended_record);
  return record;
}

// Works like UsersRecord: bytes 163 to 170, 312 to 340 and 344 onward come from `raw`, and the
// rest from the fields.
Bytes QxusersRecord(const ExtendedUserFields& user) {
  Bytes record(user.raw.begin(), user.raw.end());
  std::uint8_t* p = record.data();
  PutInt16(p + 0, user.last_payment_day_number);
  PutSingle(p + 2, user.cost_per_hour);
  PutSingle(p + 6, user.hours_used);
  PutSingle(p + 10, user.money_used);
  PutSingle(p + 14, user.money_received);
  PutField(p + 18, 40, user.street1);
  PutField(p + 58, 40, user.street2);
  PutField(p + 98, 25, user.city);
  PutField(p + 123, 15, user.state);
  PutField(p + 138, 10, user.postal_code);
  PutField(p + 148, 15, user.country);
  p[171] = static_cast<std::uint8_t>(user.sex);
  PutField(p + 172, 70, user.user_comment);
  PutField(p + 242, 70, user.sysop_comment);
  p[341] = static_cast<std::uint8_t>(user.clear_screen);
  p[342] = static_cast<std::uint8_t>(user.scroll_header);
  p[343] = static_cast<std::uint8_t>(user.highlight_method);
  return record;
}

Bytes SigUserRecord(int conference_count, const std::vector<int>& registered,
                    const std::vector<int>& cosysop) {
  const auto map_bytes = static_cast<std::size_t>(BitmapBytes(conference_count));
  // The zeros cover the 4N bytes and the first two maps, and the two real maps are appended. With
  // 10 conferences and maps of B bytes, registration starts at 40 + 2B and the co-SysOp map at 40
  // + 3B.
  Bytes record(4 * static_cast<std::size_t>(conference_count) + 2 * map_bytes, 0);
  const Bytes registration = ConferenceBitMap(conference_count, registered);
  const Bytes cosysop_map = ConferenceBitMap(conference_count, cosysop);
  record.insert(record.end(), registration.begin(), registration.end());
  record.insert(record.end(), cosysop_map.begin(), cosysop_map.end());
  return record;
}

}  // namespace brmk::builders
