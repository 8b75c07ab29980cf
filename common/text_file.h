#pragma once
// Whole files and DOS text files: lines end in CR LF, a lone LF or a lone CR, and a byte 26
// ends the text.

#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

namespace brmk {

// Reads the whole file, opened for reading (shared; read-only where write access is refused).
// A file that shrinks while it is read gives what it still held. Returns an error number.
[[nodiscard]] DosError ReadWholeFile(std::string_view dos_path, std::string& bytes);

// The lines of a DOS text file, without their line ends. A last line without a line end counts
// when it is not empty.
std::vector<std::string> SplitTextLines(std::string_view bytes);
// The same lines as views into `bytes`.
std::vector<std::string_view> SplitTextLineViews(std::string_view bytes);

// The lines of a DOS text file (see SplitTextLines), read with ReadWholeFile.
[[nodiscard]] DosError ReadTextFileLines(std::string_view dos_path,
                                         std::vector<std::string>& lines);

}  // namespace brmk
