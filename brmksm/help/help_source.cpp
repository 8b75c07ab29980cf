/*
 * Parses the help source in two passes. The first sorts lines into pages and checks each as it
 * comes; the second trims the pages and checks their length. The first error ends the parse and
 * empties the page list, so a caller gets either pages or an error.
 */
#include "brmksm/help/help_source.h"

#include <charconv>
#include <set>

#include "common/text_file.h"

namespace brmk::brmksm {
namespace {

constexpr int kLastHelpContext = 65535;

// "@<context> <title>": false when the line is not one.
bool ParsePageLine(std::string_view line, int& context, std::string& title) {
  if (!line.starts_with('@')) {
    return false;
  }
  const char* first = line.data() + 1;
  const char* last = line.data() + line.size();
  const auto [end, error] = std::from_chars(first, last, context);
  // A missing or unreadable number becomes context 0, which the caller's range check then reports;
  // the line still counts as a page line.
  if (error != std::errc() || end == first) {
    context = 0;
  }
  const std::string_view rest(end, static_cast<std::size_t>(last - end));
  // Only one blank after the number is dropped; further ones stay in the title and count towards
  // its length.
  title = std::string(rest.starts_with(' ') ? rest.substr(1) : rest);
  return true;
}

}  // namespace

HelpSource ParseHelpSource(std::string_view text) {
  HelpSource source;
  std::set<int> contexts;
  const std::vector<std::string> lines = SplitTextLines(text);
  auto fail = [&source](std::size_t index, const std::string& what) {
    source.error = "line " + std::to_string(index + 1) + ": " + what;
    source.pages.clear();
    return source;
  };
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    int context = 0;
    std::string title;
    if (ParsePageLine(line, context, title)) {
      if (context < 1 || context > kLastHelpContext) {
        return fail(index, "a help context is a number from 1 to 65535");
      }
      if (!contexts.insert(context).second) {
        return fail(index, "help context " + std::to_string(context) + " has a page already");
      }
      if (title.empty() || title.size() > kHelpTitleMaxChars) {
        return fail(index,
                    "a title has 1 to " + std::to_string(kHelpTitleMaxChars) + " characters");
      }
      source.pages.push_back({context, title, {}});
      continue;
    }
    if (source.pages.empty()) {
      // Comments exist only up to the first page: after it, a line beginning with "#" is page
      // text.
      if (!line.empty() && !line.starts_with('#')) {
        return fail(index, "text before the first page");
      }
      continue;
    }
    if (line.size() > kHelpLineBytes) {
      return fail(index, "a line has at most " + std::to_string(kHelpLineBytes) + " characters");
    }
    source.pages.back().lines.push_back(line);
  }
  for (HelpPage& page : source.pages) {
    // Trimming comes before the count, so blank lines that separate pages in the source do not use
    // up the 13 lines. Blank lines inside a page stay.
    while (!page.lines.empty() && page.lines.back().find_first_not_of(' ') == std::string::npos) {
      page.lines.pop_back();
    }
    if (page.lines.size() > kHelpPageMaxLines) {
      source.error = "the page of help context " + std::to_string(page.context) +
                     " has more than " + std::to_string(kHelpPageMaxLines) + " lines";
      source.pages.clear();
      break;
    }
  }
  return source;
}

}  // namespace brmk::brmksm
