#pragma once
// Alt-F1: the description of the entry on the screen taken from the FILE_ID.DIZ inside its
// archive (ZIP, ARJ or LHA).

#include <string>
#include <vector>

#include "bkfiler/dirdata/conference_dirs.h"

namespace brmk::bkfiler {

// The entry lines made from a FILE_ID.DIZ: its first line after the first 33 columns of
// `file_line`, each further line (at most 16 in all) after 31 blanks and "| ".
std::vector<std::string> LinesFromDiz(const std::string& file_line, const std::string& diz_text);

// Finds the file named on row 7 in the DIR's paths (locate_file.h), reads its FILE_ID.DIZ
// and writes the lines made from it over rows 7 to 22. When the file is not found, or holds no
// FILE_ID.DIZ, a notice says so, unless `automatic` (the editor typed the key itself). True
// when the rows were written.
bool InsertFileIdDiz(const DirPlace& place, bool automatic);

}  // namespace brmk::bkfiler
