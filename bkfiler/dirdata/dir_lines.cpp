/*
 * Tells file lines from other lines and builds the lines that are added to a DIR file, all to one
 * fixed column layout.
 */
#include "bkfiler/dirdata/dir_lines.h"

#include <algorithm>
#include <cstdio>

#include "common/text.h"

namespace brmk::bkfiler {

namespace {

constexpr char kRule = '\xC4';  // ─

std::string Rule(int count) {
  return std::string(static_cast<std::size_t>(count), kRule);
}

}  // namespace

bool IsFileLine(std::string_view line) {
  // The length is tested first, so that a short line is not read past its end. Indexes 25 and 28
  // are the dashes of a date that starts at index 23.
  return line.size() >= kFileLineTestBytes && line[25] == '-' && line[28] == '-';
}

std::string DiskFileLine(std::string_view name, std::int64_t size_bytes, int year, int month,
                         int day) {
  const std::string line = FittedText(ToUpperAscii(name), kFileNameColumns);
  // Name 12, blanks 2, size 7, blanks 2, date 8 and blanks 2 make 33 columns, so the description
  // starts at column 34.
  char fields[48];
  std::snprintf(fields, sizeof fields, "  %7lld  %02d-%02d-%02d  ",
                static_cast<long long>(std::clamp<std::int64_t>(size_bytes, 0, kLargestShownSize)),
                month % 100, day % 100, year % 100);
  return line + fields + "No Description Available";
}

std::string SeparatorLine() {
  // The rules span columns 1-12, 14-21, 24-31 and 34-79; the colour codes between them take no
  // column.
  return "@X0E" + Rule(1) + "@X0D" + Rule(10) + "@X0E" + Rule(1) + " " + Rule(1) + "@X0D" +
         Rule(6) + "@X0E" + Rule(1) + "  " + Rule(1) + "@X0D" + Rule(6) + "@X0E" + Rule(1) + "  " +
         Rule(1) + "@X0D" + Rule(44) + "@X0E" + Rule(1);
}

std::string NewDirHeader() {
  return std::string(kLineEnd) +
         "@X0B  Filename     Size      Date      Description of File Contents" +
         std::string(kLineEnd) + SeparatorLine() + std::string(kLineEnd);
}

}  // namespace brmk::bkfiler
