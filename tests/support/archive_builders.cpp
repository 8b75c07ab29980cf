/*
 * Builds archives with given members and one common date, in two ways. An LZH or LHA archive is
 * put together byte by byte in memory, without an outside program; any other extension goes
 * through a staging directory to zip or arj, which must be installed. The date goes straight into
 * the LHA headers, or onto the staged files for the archiver to pick up, at noon in both cases.
 * While an archiver runs, the current directory of the whole process is changed, so nothing else
 * may rely on relative paths meanwhile.
 */
#include "tests/support/archive_builders.h"

#include <utime.h>

#include <cstdint>
#include <ctime>

#include "common/errors.h"
#include "common/process.h"
#include "tests/support/bbs_builders.h"

namespace brmk::builders {

namespace {

// The CRC-16 that LHA archives carry (polynomial 0xA001, reflected, starting at 0).
std::uint16_t LhaCrc(const std::string& data) {
  std::uint16_t crc = 0;
  for (const char c : data) {
    // Without the cast, a char above 0x7F could be negative and would disturb the upper byte as
    // well.
    crc ^= static_cast<std::uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) {
      // The lowest bit decides whether the polynomial is applied. A single byte 0x80 reaches 1
      // after seven shifts, and the eighth gives 0xA001.
      crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                           : static_cast<std::uint16_t>(crc >> 1);
    }
  }
  return crc;
}

// Runs an archiver quietly in `directory`; false when it is missing or fails.
bool RunArchiver(const std::filesystem::path& directory, const std::vector<std::string>& argv) {
  // The child inherits the current directory, so the member names in argv can be plain names
  // relative to the staging directory.
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  pid_t pid = -1;
  const bool started = StartProgram(argv, -1, /*quiet=*/true, pid) == kOk;
  const bool ok = started && WaitForProgram(pid) == 0;
  std::filesystem::current_path(saved);
  return ok;
}

}  // namespace

std::string LhaArchive(const std::vector<std::pair<std::string, std::string>>& members,
                       const ArchiveDate& date) {
  // Packs the day into bits 0 to 4, the month into 5 to 8 and the years since 1980 above: 7 March
  // 1995 gives 7680 + 96 + 7 = 7783.
  const int dos_date = ((date.year - 1980) << 9) | (date.month << 5) | date.day;
  const int dos_time = 12 << 11;
  std::string archive;
  for (const auto& [name, data] : members) {
    std::string header = "-lh0-";
    // Appends the lowest byte first, as the format requires on every host.
    const auto put = [&header](std::uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) {
        header += static_cast<char>((value >> (8 * i)) & 0xFF);
      }
    };
    put(static_cast<std::uint32_t>(data.size()), 4);
    // Packed and original size are equal because the -lh0- method stores the data uncompressed.
    put(static_cast<std::uint32_t>(data.size()), 4);
    put(static_cast<std::uint32_t>(dos_time), 2);
    put(static_cast<std::uint32_t>(dos_date), 2);
    header += '\x20';  // attribute: archive
    header += '\0';    // header level 0
    header += static_cast<char>(name.size());
    header += name;
    put(LhaCrc(data), 2);
    std::uint8_t checksum = 0;
    for (const char c : header) {
      checksum = static_cast<std::uint8_t>(checksum + static_cast<std::uint8_t>(c));
    }
    // The size byte counts neither itself nor the checksum. The header takes 22 bytes plus the
    // name, so a name may have at most 233 characters.
    archive += static_cast<char>(header.size());
    archive += static_cast<char>(checksum);
    archive += header;
    archive += data;
  }
  // A zero where the next header size would stand marks the end.
  archive += '\0';
  return archive;
}

bool WriteArchive(const std::filesystem::path& path,
                  const std::vector<std::pair<std::string, std::string>>& members,
                  const ArchiveDate& date) {
  namespace fs = std::filesystem;
  std::string extension = path.extension().string();
  for (char& c : extension) {
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (extension == ".LZH" || extension == ".LHA") {
    return WriteHostFile(path, LhaArchive(members, date));
  }
  const fs::path staging = path.parent_path() / ".staging";
  std::error_code error;
  fs::remove_all(staging, error);
  fs::create_directories(staging, error);
  std::vector<std::string> names;
  for (const auto& [name, data] : members) {
    if (!WriteHostFile(staging / name, data)) {
      return false;
    }
    // The date is set after writing, because writing would renew it.
    SetFileDate(staging / name, date);
    names.push_back(name);
  }
  // The archiver runs inside the staging directory, so a relative path would put the archive
  // there, to be deleted with it.
  const std::string archive = fs::absolute(path).string();
  std::vector<std::string> argv = extension == ".ZIP"
                                      ? std::vector<std::string>{"zip", "-q", "-X", archive}
                                      : std::vector<std::string>{"arj", "a", "-y", "-e", archive};
  argv.insert(argv.end(), names.begin(), names.end());
  // Both archivers add to an existing archive, so an old one would keep its members.
  fs::remove(path, error);
  const bool made = RunArchiver(staging, argv);
  fs::remove_all(staging, error);
  return made;
}

void SetFileDate(const std::filesystem::path& path, const ArchiveDate& date) {
  std::tm when{};
  when.tm_year = date.year - 1900;
  when.tm_mon = date.month - 1;
  when.tm_mday = date.day;
  when.tm_hour = 12;
  // Lets mktime work out whether summer time applies on that day.
  when.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&when);
  const utimbuf times{seconds, seconds};
  utime(path.c_str(), &times);
}

}  // namespace brmk::builders
