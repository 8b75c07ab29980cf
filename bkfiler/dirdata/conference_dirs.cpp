/*
 * Turns a conference record and its DIR.LST into one numbered list of DIRs. ReadConferenceDirs
 * reads both and leaves the numbering to DirsOfConference, which does no file access.
 */
#include "bkfiler/dirdata/conference_dirs.h"

namespace brmk::bkfiler {

bool ConferenceHasFiles(const Conference& conference) {
  return !conference.name.empty() &&
         (!conference.dir_lst_path.empty() || !conference.public_upload_dir_file.empty() ||
          !conference.private_upload_dir_file.empty());
}

std::vector<ConferenceDir> DirsOfConference(const Conference& conference,
                                            const std::vector<DirListEntry>& listed) {
  std::vector<ConferenceDir> dirs;
  dirs.reserve(listed.size() + 2);
  for (const DirListEntry& entry : listed) {
    // The number is taken before the push, so an empty list gives 1.
    dirs.push_back({static_cast<int>(dirs.size()) + 1, DirKind::kListed, entry.dir_file,
                    entry.download_path, entry.category});
  }
  const int count = static_cast<int>(listed.size());
  // Both upload DIRs are added even when the record names no file for them; with 3 listed DIRs
  // they get 4 and 5.
  dirs.push_back({count + 1, DirKind::kPublicUpload, conference.public_upload_dir_file,
                  conference.public_upload_dir, "Public Uploads"});
  dirs.push_back({count + 2, DirKind::kPrivateUpload, conference.private_upload_dir_file,
                  conference.private_upload_dir, "SysOp's Private Uploads"});
  return dirs;
}

DosError ReadConferenceDirs(const SigFile& sig, int conference, Conference& record,
                            std::vector<ConferenceDir>& dirs) {
  // Cleared first, so that either error return leaves it empty; `record` may already be filled
  // when DIR.LST fails.
  dirs.clear();
  record = Conference{};
  if (const DosError error = ReadConference(sig, conference, record); error != kOk) {
    return error;
  }
  std::vector<DirListEntry> listed;
  if (!record.dir_lst_path.empty()) {
    if (const DosError error = ReadDirList(record.dir_lst_path, listed); error != kOk) {
      return error;
    }
  }
  dirs = DirsOfConference(record, listed);
  return kOk;
}

}  // namespace brmk::bkfiler
