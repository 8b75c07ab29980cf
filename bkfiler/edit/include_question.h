#pragma once
// The question before a DIR file is loaded: whether the files of its download directory that it
// does not list are to be added.

#include <string_view>
#include <vector>

#include "common/dir_search.h"

namespace brmk::bkfiler {

// Asks at row 24 ("N" answers No; any other key Yes, shown as the word) and, on Yes, gives the
// regular files of `download_path` ("*.*"); on No, or with no such directory, none.
// `include` tells the answer.
std::vector<FoundFile> AskIncludeFilesOnDisk(std::string_view download_path, bool& include);

}  // namespace brmk::bkfiler
