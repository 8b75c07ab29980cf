#pragma once
// The layout of the help files: BRMKSM.ndx holds a 3-byte record per help context from 1 to the
// highest one used (first text record, 16-bit, and record count; 0 and 0 for a context without
// a page), BRMKSM.hlp a 62-byte title record and the text records of each page.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brmk::brmksm {

inline constexpr char kHelpIndexName[] = "BRMKSM.ndx";
inline constexpr char kHelpTextName[] = "BRMKSM.hlp";
inline constexpr std::size_t kHelpLineBytes = 62;

struct HelpPage {
  int context = 0;
  std::string title;
  std::vector<std::string> lines;
};

struct HelpFileBytes {
  std::vector<std::uint8_t> index;
  std::vector<std::uint8_t> text;
};

// Both files for a set of pages; pages with a context below 1 are left out.
HelpFileBytes EncodeHelpFiles(const std::vector<HelpPage>& pages);

}  // namespace brmk::brmksm
