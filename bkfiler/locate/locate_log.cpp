/*
 * Builds the log block of one search in memory and appends it to the log file in a single write.
 * LogBlock does no file access; AppendToLog works through InDirectoryOf and returns the first
 * error met, so a failed open, seek or write ends the append.
 */
#include "bkfiler/locate/locate_log.h"

#include <cstdint>
#include <cstdio>

#include "bkfiler/start/program_files.h"
#include "common/files.h"
#include "common/owned_file.h"
#include "common/text.h"

namespace brmk::bkfiler {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string LogBlock(const std::vector<std::string>& matches, const LocalDateTime& when,
                     std::string_view file_spec) {
  // 0xC4 is "─" in code page 437, one byte per column.
  const std::string rule(79, '\xC4');
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d at %02d:%02d:%02d", when.month, when.day,
                when.year, when.hour, when.minute, when.second);
  std::string block = " ";
  block += kLineEnd;
  block += rule;
  block += kLineEnd;
  block += std::to_string(matches.size()) + " files located on " + stamp + " matching `" +
           std::string(file_spec) + "'";
  block += kLineEnd;
  block += rule;
  block += kLineEnd;
  for (const std::string& match : matches) {
    // Matches of 45 characters or more skip the padding and are not cut.
    block += match.size() < kMatchColumns ? FittedText(match, kMatchColumns) : match;
    block += kLineEnd;
  }
  return block;
}

DosError AppendToLog(const std::string& host_path, std::string_view block) {
  return InDirectoryOf(host_path, [block](std::string_view name) {
    OwnedFile log;
    if (const DosError error = OpenOrCreateFile(name, log); error != kOk) {
      return error;
    }
    std::int64_t length_bytes = 0;
    if (const DosError error = FileLength(log.handle(), length_bytes); error != kOk) {
      return error;
    }
    // Existing blocks stay in place because writing starts at the old length, which is 0 for a new
    // file.
    if (const DosError error = SeekFile(log.handle(), length_bytes); error != kOk) {
      return error;
    }
    if (const DosError error = WriteBytes(log.handle(), block.data(), block.size()); error != kOk) {
      return error;
    }
    return log.Close();
  });
}

}  // namespace brmk::bkfiler
