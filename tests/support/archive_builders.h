#pragma once
// Archives for test fixtures and the demo BBS. Debian packages no program that writes LHA
// archives (only readers), so the LHA archive is written here in its simplest form; ZIP and ARJ
// archives are made with the zip and arj commands.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace brmk::builders {

struct ArchiveDate {
  int year = 1980, month = 1, day = 1;
};

// Sets the modification time of the file at `path` to noon, local time, on `date`.
void SetFileDate(const std::filesystem::path& path, const ArchiveDate& date);

// An LHA archive of stored members ("-lh0-", level-0 headers), each {name, data}, all dated
// `date` at noon.
std::string LhaArchive(const std::vector<std::pair<std::string, std::string>>& members,
                       const ArchiveDate& date);

// Writes an archive of `members` as `path`, of the kind its extension names: ".ZIP" with zip,
// ".ARJ" with arj, ".LZH" (or ".LHA") as LhaArchive; the members are dated `date`. False when
// the archiver is missing or fails.
bool WriteArchive(const std::filesystem::path& path,
                  const std::vector<std::pair<std::string, std::string>>& members,
                  const ArchiveDate& date);

}  // namespace brmk::builders
