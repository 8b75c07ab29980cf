#pragma once
// The names of the files that go with a DIR file: its backup (".BAK") and the new file of a
// rewrite (".$$$").

#include <string>
#include <string_view>

namespace brmk::bkfiler {

// The DIR file's path up to the first "." of its file name, followed by `extension`; the whole
// path followed by it when the file name has no ".". Only the file name is cut, so that a "."
// in a directory name never sends two DIR files to one backup outside their directory.
std::string SiblingPath(std::string_view dir_path, std::string_view extension);

}  // namespace brmk::bkfiler
