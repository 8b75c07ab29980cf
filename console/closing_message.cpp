// The closing message: what a program ends with, repeated on standard error.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/console_internal.h"
#include "console/cp437.h"

namespace brmk {
namespace {

std::vector<std::string> closing_lines;

}  // namespace

void SetClosingMessage(std::vector<std::string> cp437_lines) {
  closing_lines = std::move(cp437_lines);
}

void AddClosingLine(std::string cp437_line) {
  closing_lines.push_back(std::move(cp437_line));
}

// The reference is to the live list, so a later set, add, write or reset changes what the caller
// sees.
const std::vector<std::string>& ClosingMessage() {
  return closing_lines;
}

void WriteClosingMessage() {
  for (const std::string& line : closing_lines) {
    // The line is an argument and not the format, so a percent sign in it prints as it stands.
    std::fprintf(stderr, "%s\n", Cp437ToUtf8(line).c_str());
  }
  std::fflush(stderr);
  // Once forgotten, the lines are not repeated by a second call.
  closing_lines.clear();
}

void ResetClosingMessage() {
  closing_lines.clear();
}

}  // namespace brmk
