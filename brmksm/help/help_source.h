#pragma once
// The readable source of the help pages (brmksm_help.txt): comment lines beginning with "#"
// before the first page, then pages, each a line "@<context> <title>" followed by its text
// lines, up to the next "@" line. Blank lines at the end of a page are dropped.

#include <string>
#include <string_view>
#include <vector>

#include "brmksm/help/help_file_format.h"

namespace brmk::brmksm {

// The longest title and the most text lines a help page may have: the viewer shows the title
// on row 6 and the text on rows 8 to 20.
inline constexpr std::size_t kHelpTitleMaxChars = 60;
inline constexpr std::size_t kHelpPageMaxLines = 13;

struct HelpSource {
  std::vector<HelpPage> pages;
  std::string error;  // empty when the source is sound; else "line N: what is wrong"
};

// Reads the pages of a help source. A context outside 1 to 65535 or given twice, a title that
// is empty or too long, a line too long for a help record or a page with too many lines make
// it unsound.
HelpSource ParseHelpSource(std::string_view text);

}  // namespace brmk::brmksm
