#pragma once
// The built-in viewer: a file or a list of lines shown page by page in yellow inside a frame,
// " Viewing: (name) " on row 1, "More? [Y,n]: Y" between the pages; N ends the view early.

#include <string>
#include <string_view>
#include <vector>

namespace brmk::bkfiler {

// The lines of a page: the rows inside the frame (3 to 23).
inline constexpr int kViewerPageLines = 21;

// Shows the text file at `dos_path` as `name`; a read error ends the view with
// "Error Encountered:" and its number.
void ViewTextFile(std::string_view dos_path, std::string_view name);
// Shows `lines` as `name`.
void ViewLines(const std::vector<std::string>& lines, std::string_view name);

}  // namespace brmk::bkfiler
