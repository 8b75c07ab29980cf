/*
 * Reads a list file whole, lays its bytes over an array of fixed-size records and decodes their
 * text fields. The plain copy works because the records consist of single bytes, with no padding
 * or byte order to heed.
 */
#include "bkfiler/dirdata/dir_list.h"

#include <cstring>

#include "common/errors.h"
#include "common/text.h"
#include "common/text_file.h"

namespace brmk::bkfiler {

namespace {

// The whole records of a file of `Record`s, read at once.
template <typename Record>
DosError ReadRecords(std::string_view dos_path, std::vector<Record>& records) {
  records.clear();
  std::string bytes;
  if (const DosError error = ReadWholeFile(dos_path, bytes); error != kOk) {
    return error;
  }
  // The division drops a partial record at the end: 200 bytes of 96-byte records give 2, and the
  // last 8 bytes are ignored.
  records.resize(bytes.size() / sizeof(Record));
  // An empty vector may have a null data(), which memcpy must not be given.
  if (!records.empty()) {
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
  }
  return kOk;
}

}  // namespace

DosError ReadDirList(std::string_view dos_path, std::vector<DirListEntry>& entries) {
  entries.clear();
  std::vector<DirListRecord> records;
  // After an error there are no records, so the loop adds nothing and the error goes out with an
  // empty list.
  const DosError error = ReadRecords(dos_path, records);
  for (const DirListRecord& record : records) {
    entries.push_back({FieldText(record.dir_file, sizeof record.dir_file, true),
                       FieldText(record.download_path, sizeof record.download_path, true),
                       FieldText(record.category, sizeof record.category, true)});
  }
  return error;
}

DosError ReadDownloadPaths(std::string_view dos_path, std::vector<std::string>& directories) {
  directories.clear();
  std::vector<DownloadPathRecord> records;
  const DosError error = ReadRecords(dos_path, records);
  for (const DownloadPathRecord& record : records) {
    // Blank records are kept, so that a directory's place still matches its record.
    directories.push_back(FieldText(record.directory, sizeof record.directory, true));
  }
  return error;
}

}  // namespace brmk::bkfiler
