#include "bkfiler/file_list/list_lines.h"

#include <cstdio>

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kListColumns = 80;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string WithoutScreenCodes(std::string_view line, bool clear_screen_too) {
  constexpr std::string_view kClearScreen = "@CLS@";
  std::string text;
  text.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '@' && i + 3 < line.size() && line[i + 1] == 'X' && IsHexDigit(line[i + 2]) &&
        IsHexDigit(line[i + 3])) {
      i += 4;
    } else if (clear_screen_too && line.substr(i, kClearScreen.size()) == kClearScreen) {
      i += kClearScreen.size();
    } else {
      text += line[i++];
    }
  }
  return text;
}

bool IsDirective(std::string_view line) {
  return !line.empty() && line[0] == '%';
}

std::string CentredLine(std::string_view text) {
  const std::size_t blanks = text.size() < kListColumns ? (kListColumns - text.size()) / 2 : 0;
  return std::string(blanks, ' ') + std::string(text);
}

std::string TitleLine(std::string_view bbs_name) {
  return CentredLine("ALLFILES LIST FROM " + std::string(bbs_name));
}

std::string DateLine(const LocalDateTime& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d @ %02d:%02d", now.month, now.day, now.year % 100,
                now.hour, now.minute);
  return CentredLine(text);
}

std::string DirHeading(std::string_view conference_name, int dir_number,
                       std::string_view category) {
  return std::string(conference_name) + ": " + std::to_string(dir_number) + ") " +
         std::string(category);
}

std::string HeadingRule(std::string_view heading) {
  return std::string(heading.size(), '\xCD');
}

}  // namespace brmk::bkfiler
