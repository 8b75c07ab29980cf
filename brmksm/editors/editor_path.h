#pragma once
// The check of an editor path typed on the editor screen.

#include <string>
#include <string_view>

namespace brmk::brmksm {

// The path to store for `typed` (trailing blanks removed): a path ending in ".COM" or ".EXE" as
// typed; otherwise the path with ".EXE" when that file exists, else with ".COM" when that one
// does, else empty. Files are looked for as DOS paths, relative to the current directory.
std::string CheckEditorPath(std::string_view typed);

}  // namespace brmk::brmksm
