#pragma once
// Readers of the files that describe the SIGs and their conferences. Other programs write these
// files; this system only reads them.
//  - SIG list file: 64-byte records, one per SIG (SIG s in record s, counted from 0); bytes 2-28
//    hold the SIG's 27-character name.
//  - SIG file "SIGnnnn.@@@": a 16-bit little-endian record length L, then one L-byte conference
//    record per conference (conference c at byte 2 + c*L). The conference count is the file
//    size div L (the two header bytes are counted in the size).
//  - SIG security file "SIGnnnn.sec": its first B bytes are the automatic-registration bit map,
//    B = N div 8, plus 1 when N mod 8 is not 0.
//  - Conference name list "SIGnnnn.lst": one name per line, conference 0 first.
// Every reader returns an error number of errors.h (0 = success) and leaves a usable result
// (no SIGs, no conferences, blank names, a clear map) when it fails.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/files.h"

namespace brmk {

inline constexpr std::size_t kSigListRecordBytes = 64;
inline constexpr std::size_t kSigNameOffset = 2;
inline constexpr std::size_t kSigNameWidth = 27;
inline constexpr std::size_t kConferenceNameWidth = 25;

// A SIG number as four digits: decimal, "0"-padded on the left, cut to its last four
// characters (0 gives "0000", 12 gives "0012", 12345 gives "2345").
std::string FourDigitSigNumber(int sig_number);

// `directory_part` (up to and including its last "\") + "SIG" + the four-digit SIG number +
// `suffix` (".@@@", ".sec", ".lst").
std::string SigFilePath(std::string_view directory_part, int sig_number, std::string_view suffix);

// The number of SIGs: the size of the SIG list file div 64 (0 when the file cannot be sized).
[[nodiscard]] DosError ReadSigCount(std::string_view sig_list_path, std::int64_t& sig_count);
// The names of all SIGs, SIG 0 first: the 27 bytes at offset 2 of every whole 64-byte record,
// exactly as stored (blanks kept, so that a list item built from them keeps its width).
[[nodiscard]] DosError ReadSigNames(std::string_view sig_list_path,
                                    std::vector<std::string>& names);

// A conference record as stored: the fields this system reads, at their offsets. Text fields
// are padded with blanks (or NUL bytes). Records may be longer (L > 282) or shorter; see
// ReadConference.
struct ConferenceRecord {
  std::uint8_t message_base_path[40];
  std::uint8_t name[25];
  std::uint8_t dir_lst_path[35];
  std::uint8_t dlpath_lst_path[30];
  std::uint8_t public_upload_dir[30];
  std::uint8_t private_upload_dir[30];
  std::uint8_t public_upload_dir_file[30];
  std::uint8_t private_upload_dir_file[30];
  std::uint8_t not_read_250[31];
  std::uint8_t required_security_level;
};
static_assert(sizeof(ConferenceRecord) == 282);
static_assert(offsetof(ConferenceRecord, message_base_path) == 0);
static_assert(offsetof(ConferenceRecord, name) == 40);
static_assert(offsetof(ConferenceRecord, dir_lst_path) == 65);
static_assert(offsetof(ConferenceRecord, dlpath_lst_path) == 100);
static_assert(offsetof(ConferenceRecord, public_upload_dir) == 130);
static_assert(offsetof(ConferenceRecord, private_upload_dir) == 160);
static_assert(offsetof(ConferenceRecord, public_upload_dir_file) == 190);
static_assert(offsetof(ConferenceRecord, private_upload_dir_file) == 220);
static_assert(offsetof(ConferenceRecord, required_security_level) == 281);

// A conference record decoded: texts with trailing blanks and NUL bytes stripped.
struct Conference {
  std::string message_base_path;
  std::string name;
  std::string dir_lst_path;
  std::string dlpath_lst_path;
  std::string public_upload_dir;
  std::string private_upload_dir;
  std::string public_upload_dir_file;
  std::string private_upload_dir_file;
  int required_security_level = 0;  // 0-255
};

Conference DecodeConference(const ConferenceRecord& record);

// An open SIG file. With no usable record length (missing file, L <= 0) it has no handle and
// no conferences.
struct SigFile {
  FileHandle handle = kNoHandle;
  int record_len_bytes = 0;           // L
  std::int64_t conference_count = 0;  // N = file size div L
  std::int64_t bitmap_bytes = 0;      // B
};

// B for N conferences: N div 8, plus 1 when N mod 8 is not 0.
std::int64_t BitmapBytes(std::int64_t conference_count);

// Opens a SIG file for reading and takes L, N and B from it. Pre: `sig` holds no open handle
// (CloseSigFile it first). On failure `sig` has no conferences; a record length of 0 or less
// gives 0 with the file closed and no conferences.
[[nodiscard]] DosError OpenSigFile(std::string_view dos_path, SigFile& sig);
void CloseSigFile(SigFile& sig);

// Reads conference c (counted from 0) of an open SIG file. The bytes of the record beyond L, or
// beyond the end of the file, read as NUL (blank texts, level 0). A conference outside 0..N-1
// gives 62 and a blank conference.
[[nodiscard]] DosError ReadConference(const SigFile& sig, std::int64_t conference, Conference& out);

// The automatic-registration map: B bytes, the first B bytes of the file; bytes the file does
// not hold (and the whole map when the file cannot be read) are zero.
[[nodiscard]] DosError ReadSecurityMap(std::string_view dos_path, std::int64_t bitmap_bytes,
                                       std::vector<std::uint8_t>& map);

// The first `conference_count` lines of a conference name list, each cut or padded with blanks
// to 25 characters; names the file does not hold (all of them when it cannot be read) are blank.
// Lines end at CR LF, CR or LF; a Ctrl-Z ends the text. Only those lines are read, so a list of
// any length costs no more memory than the names.
[[nodiscard]] DosError ReadConferenceNames(std::string_view dos_path, std::int64_t conference_count,
                                           std::vector<std::string>& names);

// Bit c of a bit map is bit (c mod 8) of byte c div 8. A bit beyond the map tests clear, and
// setting or clearing it does nothing.
bool TestBit(const std::vector<std::uint8_t>& map, std::int64_t bit);
void SetBit(std::vector<std::uint8_t>& map, std::int64_t bit);
void ClearBit(std::vector<std::uint8_t>& map, std::int64_t bit);

}  // namespace brmk
