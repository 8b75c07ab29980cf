/*
 * Turns the fixed-layout SIG files into counts, strings and bit maps. A SIG file is used in three
 * steps: OpenSigFile takes the record length and sizes from it, ReadConference seeks with them and
 * passes a zeroed record through DecodeConference, and CloseSigFile ends it. The other readers do
 * all their work in one call. Results are reset or filled with blanks before the file is touched,
 * so a failed read leaves nothing from an earlier one.
 */
#include "common/sig_files.h"

#include <algorithm>

#include "common/errors.h"
#include "common/text.h"
#include "common/text_file.h"

namespace brmk {

std::string FourDigitSigNumber(int sig_number) {
  // Widened before the sign is changed, because the lowest int has no positive int counterpart.
  // The sign never takes up a digit: -12 gives "0012".
  std::string digits = std::to_string(sig_number < 0 ? -static_cast<long long>(sig_number)
                                                     : static_cast<long long>(sig_number));
  if (digits.size() < 4) {
    digits.insert(0, 4 - digits.size(), '0');
  }
  // The padding above guarantees at least four characters, so the subtraction cannot wrap.
  return digits.substr(digits.size() - 4);
}

std::string SigFilePath(std::string_view directory_part, int sig_number, std::string_view suffix) {
  return std::string(directory_part) + "SIG" + FourDigitSigNumber(sig_number) + std::string(suffix);
}

DosError ReadSigCount(std::string_view sig_list_path, std::int64_t& sig_count) {
  sig_count = 0;
  std::int64_t length_bytes = 0;
  const DosError error = FileLengthByName(sig_list_path, length_bytes);
  if (error != kOk) {
    return error;
  }
  // The division drops a partial record at the end: 200 bytes give 3 SIGs.
  sig_count = length_bytes / static_cast<std::int64_t>(kSigListRecordBytes);
  return kOk;
}

DosError ReadSigNames(std::string_view sig_list_path, std::vector<std::string>& names) {
  names.clear();
  std::string bytes;
  const DosError error = ReadWholeFile(sig_list_path, bytes);
  // Counted from the bytes that arrived, whatever `error` says, so names read before a failure are
  // kept. SIG 1 takes bytes 66 to 92.
  const std::size_t count = bytes.size() / kSigListRecordBytes;
  for (std::size_t s = 0; s < count; ++s) {
    names.push_back(bytes.substr(s * kSigListRecordBytes + kSigNameOffset, kSigNameWidth));
  }
  return error;
}

Conference DecodeConference(const ConferenceRecord& record) {
  Conference c;
  c.message_base_path = FieldText(record.message_base_path, sizeof record.message_base_path, true);
  c.name = FieldText(record.name, sizeof record.name, true);
  c.dir_lst_path = FieldText(record.dir_lst_path, sizeof record.dir_lst_path, true);
  c.dlpath_lst_path = FieldText(record.dlpath_lst_path, sizeof record.dlpath_lst_path, true);
  c.public_upload_dir = FieldText(record.public_upload_dir, sizeof record.public_upload_dir, true);
  c.private_upload_dir =
      FieldText(record.private_upload_dir, sizeof record.private_upload_dir, true);
  c.public_upload_dir_file =
      FieldText(record.public_upload_dir_file, sizeof record.public_upload_dir_file, true);
  c.private_upload_dir_file =
      FieldText(record.private_upload_dir_file, sizeof record.private_upload_dir_file, true);
  c.required_security_level = record.required_security_level;
  return c;
}

std::int64_t BitmapBytes(std::int64_t conference_count) {
  // 16 conferences need 2 bytes, 17 need 3.
  return conference_count / 8 + (conference_count % 8 != 0 ? 1 : 0);
}

DosError OpenSigFile(std::string_view dos_path, SigFile& sig) {
  // Cleared first, so that each early return leaves no handle and no conferences. A handle still
  // held here would be overwritten without being closed.
  sig = SigFile{};
  FileHandle handle = kNoHandle;
  DosError error = OpenFile(dos_path, handle, true);
  if (error != kOk) {
    return error;
  }
  std::uint8_t header[2] = {0, 0};
  std::int64_t length_bytes = 0;
  error = ReadBytes(handle, header, sizeof header);
  if (error == kOk) {
    error = FileLength(handle, length_bytes);
  }
  // The bytes 1A 01 give 282. After a failed read `error` decides, not this value.
  const int record_len_bytes = GetInt16(header);
  if (error != kOk || record_len_bytes <= 0) {
    // A file too short for its header, or with no usable record length, has no conferences.
    CloseIgnoringError(handle);  // only read
    // A header cut short counts as an empty SIG file, not as a failure; other errors are passed
    // on.
    return error == kInputPastEnd ? kOk : error;
  }
  sig.handle = handle;
  sig.record_len_bytes = record_len_bytes;
  // Three records of 282 bytes make a file of 848 bytes, and 848 div 282 is 3.
  sig.conference_count = length_bytes / record_len_bytes;
  sig.bitmap_bytes = BitmapBytes(sig.conference_count);
  return kOk;
}

void CloseSigFile(SigFile& sig) {
  if (sig.handle != kNoHandle) {
    CloseIgnoringError(sig.handle);  // only read
  }
  // With the handle gone, a second close does nothing and ReadConference refuses the file.
  sig = SigFile{};
}

DosError ReadConference(const SigFile& sig, std::int64_t conference, Conference& out) {
  ConferenceRecord record{};
  if (sig.handle == kNoHandle || conference < 0 || conference >= sig.conference_count) {
    // Decoding the zeroed record blanks `out`, so the caller never sees the previous conference.
    out = DecodeConference(record);
    return kInputPastEnd;
  }
  DosError error = SeekFile(sig.handle, 2 + conference * sig.record_len_bytes);
  if (error == kOk) {
    // Limited both ways: with L = 300 only the 282 known bytes are read, and with L = 100 the read
    // stops before the next conference's record.
    const std::size_t wanted =
        std::min(sizeof record, static_cast<std::size_t>(sig.record_len_bytes));
    // The last record may be cut short by the end of the file; its missing bytes stay NUL.
    error = ReadBytes(sig.handle, &record, wanted);
    if (error == kInputPastEnd) {
      error = kOk;
    }
  }
  out = DecodeConference(record);
  return error;
}

DosError ReadSecurityMap(std::string_view dos_path, std::int64_t bitmap_bytes,
                         std::vector<std::uint8_t>& map) {
  // A negative size is raised to 0 before the cast, which would otherwise make it enormous.
  map.assign(static_cast<std::size_t>(std::max<std::int64_t>(bitmap_bytes, 0)), 0);
  FileHandle handle = kNoHandle;
  DosError error = OpenFile(dos_path, handle, true);
  if (error != kOk) {
    return error;
  }
  // For an empty map the file is still opened, so a missing file is reported, but nothing is read.
  if (!map.empty()) {
    error = ReadBytes(handle, map.data(), map.size());
    if (error == kInputPastEnd) {
      error = kOk;  // a shorter file leaves the rest of the map clear
    }
  }
  CloseIgnoringError(handle);  // only read
  return error;
}

DosError ReadConferenceNames(std::string_view dos_path, std::int64_t conference_count,
                             std::vector<std::string>& names) {
  const std::size_t count = static_cast<std::size_t>(std::max<std::int64_t>(conference_count, 0));
  names.assign(count, std::string(kConferenceNameWidth, ' '));
  // Unlike ReadSecurityMap, this returns before opening the file, so with no conferences a missing
  // list goes unreported.
  if (count == 0) {
    return kOk;
  }
  std::vector<std::string> lines;
  // Only the lines and characters that become names are read: the list may be far longer.
  const DosError error = ReadFirstTextLines(dos_path, count, kConferenceNameWidth, lines);
  for (std::size_t line = 0; line < lines.size(); ++line) {
    // Needs no more lines than `count`, the limit passed to ReadFirstTextLines.
    names[line] = lines[line];
    names[line].resize(kConferenceNameWidth, ' ');
  }
  return error;
}

bool TestBit(const std::vector<std::uint8_t>& map, std::int64_t bit) {
  // The sign needs its own test: -1 / 8 is 0 in C++, so bit -1 would otherwise pass as part of
  // byte 0.
  if (bit < 0 || bit / 8 >= static_cast<std::int64_t>(map.size())) {
    return false;
  }
  // Bit 10 is bit 2 of byte 1, the mask 0x04.
  return (map[static_cast<std::size_t>(bit / 8)] >> (bit % 8) & 1) != 0;
}

void SetBit(std::vector<std::uint8_t>& map, std::int64_t bit) {
  if (bit < 0 || bit / 8 >= static_cast<std::int64_t>(map.size())) {
    return;
  }
  map[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1 << (bit % 8));
}

void ClearBit(std::vector<std::uint8_t>& map, std::int64_t bit) {
  if (bit < 0 || bit / 8 >= static_cast<std::int64_t>(map.size())) {
    return;
  }
  // The complement is made as an int and cut back to a byte: for bit 10 the mask is 0xFB, which
  // keeps the other seven bits.
  map[static_cast<std::size_t>(bit / 8)] &= static_cast<std::uint8_t>(~(1 << (bit % 8)));
}

}  // namespace brmk
