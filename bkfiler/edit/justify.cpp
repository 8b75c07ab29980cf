/*
 * Rebuilds a description as justified lines: the text parts of the rows are joined, runs of blanks
 * are reduced to one, the text is cut at blanks, and the lines are padded. Padding waits until all
 * lines are cut because the last line has a rule of its own. The functions work on strings alone
 * and leave the screen to the caller.
 */
#include "bkfiler/edit/justify.h"

#include <cstddef>

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kLongestContinuationRow = 48;  // columns 32 to 79
constexpr std::size_t kTextColumn = 34;
constexpr std::size_t kLastLineBelow = 47;      // a rest shorter than this is the last line
constexpr std::size_t kLastBreakPosition = 45;  // a line ends at a blank at or before this
constexpr std::size_t kUnpaddedLastLine = 34;   // a last line up to this long is not padded

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return "";
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every run of blanks made one blank.
std::string SingleBlanks(const std::string& text) {
  std::string result;
  for (const char c : text) {
    if (c != ' ' || result.empty() || result.back() != ' ') {
      result += c;
    }
  }
  return result;
}

}  // namespace

std::string PaddedLine(const std::string& line) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = line.find(' ', at);
    words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? line.size() : end + 1;
  }
  // Both tests guard the arithmetic below: a single word would make `gaps` 0 and the remainder a
  // division by zero, and a line over the width would make the unsigned `missing` wrap round.
  if (words.size() < 2 || line.size() >= kJustifiedWidth) {
    return line;
  }
  const std::size_t gaps = words.size() - 1;
  std::vector<std::size_t> gap_blanks(gaps, 1);
  // "one two three four" has 18 characters, so 28 blanks are missing; the three gaps end up 10, 11
  // and 10 wide.
  std::size_t missing = kJustifiedWidth - line.size();
  // The gap after the second word first, then on round.
  for (std::size_t gap = gaps > 1 ? 1 : 0; missing > 0; gap = (gap + 1) % gaps) {
    ++gap_blanks[gap];
    --missing;
  }
  std::string padded = words.front();
  for (std::size_t gap = 0; gap < gaps; ++gap) {
    padded += std::string(gap_blanks[gap], ' ') + words[gap + 1];
  }
  return padded;
}

std::optional<std::vector<std::string>> JustifiedLines(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) {
    if (Trimmed(row).size() > kLongestContinuationRow) {
      return std::nullopt;
    }
    const std::string piece = Trimmed(row.size() >= kTextColumn ? row.substr(kTextColumn - 1) : "");
    if (piece.empty()) {
      break;
    }
    text += piece + " ";
  }
  std::string rest = SingleBlanks(Trimmed(text));
  std::vector<std::string> lines;
  while (!rest.empty() && lines.size() < rows.size()) {
    if (rest.size() < kLastLineBelow) {
      lines.push_back(rest);
      break;
    }
    // Position 44 is the 45th character, so a line cut here has at most 44 characters before
    // padding.
    const std::size_t blank = rest.rfind(' ', kLastBreakPosition - 1);
    if (blank == std::string::npos) {
      // With no blank in reach the text is cut hard at 46. The rest is at least 47 long here, so
      // each round shortens it.
      lines.push_back(rest.substr(0, kJustifiedWidth));
      rest = Trimmed(rest.substr(kJustifiedWidth));
    } else {
      lines.push_back(rest.substr(0, blank));
      rest = rest.substr(blank + 1);
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A last line of 34 characters stays as it is; one of 35 is padded.
    if (i + 1 < lines.size() || lines[i].size() > kUnpaddedLastLine) {
      lines[i] = PaddedLine(lines[i]);
    }
  }
  return lines;
}

}  // namespace brmk::bkfiler
