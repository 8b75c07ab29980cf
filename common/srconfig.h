#pragma once
// SRCONFIG, the BBS configuration file: a DOS text file read by line number (line 1 first).
// There is one in every node directory; the BBS's configuration program writes it and the
// programs here only read it. Two readers: the maintenance utility's (lines 1 to 222, with the
// derived paths) and the file utility's (lines 1, 3, 170 and 216 of a file over 500 bytes).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brmk {

// The last line the maintenance utility reads; a shorter file is refused.
inline constexpr int kSrconfigLastLine = 222;
// The file utility refuses a file of this many bytes or fewer.
inline constexpr std::int64_t kFilerSrconfigMinBytes = 500;

// The text up to and including its last "\"; empty when it has none.
std::string DirectoryPart(std::string_view path);

// The SIG user file: the SIG user directory + "sig" + nnnn + ".usr". (The SIG file, its ".sec"
// file and the ".lst" file are named by SigFilePath of sig_files.h, from the directory part of
// line 170 or 171.)
std::string SigUserFilePath(std::string_view sig_user_directory, int sig_number);
// The node status file: the system directory + "NODEINFO.DAT".
std::string NodeStatusFilePath(std::string_view system_directory);

// SRCONFIG as the maintenance utility keeps it for the whole run.
struct MaintenanceConfig {
  std::string bbs_name;              // line 1 (read, not used)
  std::string home_directory;        // line 3, without a trailing "\"
  std::int32_t multitasking = 0;     // line 59: > 0 locks user records, 1 also needs sharing
  std::string index_prefix;          // line 135, ends in "\"
  std::string extended_user_file;    // line 154: QXUSERS.INF
  std::string sig_file_line;         // line 170: a path in the directory of the SIG files
  std::string conference_list_line;  // line 171: a path in the directory of the .lst files
  std::string user_file;             // line 172: USERS
  std::string sig_user_directory;    // directory part of line 173, or of 222 when 173 is empty
  std::string sig_list_file;         // line 216
  std::int32_t sig_count = 0;        // size of the SIG list file div 64
  std::string system_directory;      // line 222, ends in "\"
};

// SRCONFIG as the file utility keeps it.
struct FilerConfig {
  std::string bbs_name;        // line 1
  std::string home_directory;  // line 3
  std::string sig_file_line;   // line 170
  std::string sig_list_file;   // line 216
};

enum class SrconfigStatus {
  kOk,
  kCannotRead,      // the file cannot be opened or read (error tells why)
  kTooShort,        // the file ends before the last line the reader needs
  kTooSmall,        // file utility: missing, or not longer than 500 bytes
  kSigListMissing,  // maintenance utility: the file named on line 216 cannot be sized
};

struct SrconfigResult {
  SrconfigStatus status = SrconfigStatus::kOk;
  std::string file;  // the DOS path of the file the failure is about
  int error = 0;     // the file routine's error number, where one failed
};

// Reads lines 1 to 222 of the SRCONFIG file at `dos_path` (opened for reading, shared) and
// derives the SIG user directory and the number of SIGs.
SrconfigResult ReadMaintenanceConfig(std::string_view dos_path, MaintenanceConfig& config);
// Checks that the file exists and is longer than 500 bytes, then keeps lines 1, 3, 170 and 216.
SrconfigResult ReadFilerConfig(std::string_view dos_path, FilerConfig& config);

}  // namespace brmk
