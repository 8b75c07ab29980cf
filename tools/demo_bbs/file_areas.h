#pragma once
// The file areas of the demo BBS: which conferences have them (the paths of their conference
// records), and their files: DIR.LST and DLPATH.LST, DIR files with headers, multi-line
// descriptions, entries whose files exist and some that do not, one DIR of more than 32,500
// lines, and download directories with real files, among them ZIP, ARJ and LHA archives that
// hold a FILE_ID.DIZ, a GIF picture and text files.

#include <filesystem>
#include <string>
#include <vector>

#include "common/sig_files.h"

namespace brmk::demo {

// Sets the file-area paths of conference `number` of the SIG whose files lie under
// C:\BRMK\FILES\<sig_short_name>; a conference without a file area gets none.
void SetFileAreaPaths(Conference& conference, const std::string& sig_short_name, int number);

// Writes the file areas of one SIG's conferences (their paths set by SetFileAreaPaths) under
// `root`, which stands for drive C:. False when a file could not be written.
bool WriteFileAreas(const std::filesystem::path& root, const std::string& sig_short_name,
                    const std::vector<Conference>& conferences);

}  // namespace brmk::demo
