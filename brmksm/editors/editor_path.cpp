/*
 * Settles which program file a typed path means, first by its ending and then by looking on disk.
 */
#include "brmksm/editors/editor_path.h"

#include "common/files.h"
#include "common/text.h"

namespace brmk::brmksm {

std::string CheckEditorPath(std::string_view typed) {
  std::string path = TrimRight(typed);
  // The comparison is case-sensitive; it relies on the editor screen taking its input in upper
  // case.
  if (path.ends_with(".COM") || path.ends_with(".EXE")) {
    return path;
  }
  for (const char* extension : {".EXE", ".COM"}) {
    if (FileExists(path + extension)) {
      return path + extension;
    }
  }
  return {};
}

}  // namespace brmk::brmksm
