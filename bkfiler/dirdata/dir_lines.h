#pragma once
// The lines of a DIR file, the BBS's text listing of the files of one DIR (code page 437, lines
// ending in CR LF). A file line starts each entry; its columns:
//    1-12  file name, upper case, padded with blanks
//   15-21  file size in bytes, right-aligned
//   24-31  file date mm-dd-yy
//   34-79  first line of the description
// Every other line belongs to the entry above it (continuation lines hold "| " at column 32);
// the bytes in front of the first file line are the header.

#include <cstdint>
#include <string>
#include <string_view>

namespace brmk::bkfiler {

inline constexpr std::size_t kFileNameColumns = 12;
inline constexpr std::size_t kSizeColumn = 15, kSizeColumns = 7;
inline constexpr std::size_t kDateColumn = 24, kDateColumns = 8;
inline constexpr std::size_t kDescriptionColumn = 34;
// The bytes of a line that decide whether it is a file line (through column 29).
inline constexpr std::size_t kFileLineTestBytes = 29;
// The largest size the 7 columns hold.
inline constexpr std::int64_t kLargestShownSize = 9'999'999;

inline constexpr std::string_view kLineEnd = "\r\n";

// A line is a file line exactly when its 26th and 29th characters are both "-"; nothing else
// counts, so a description line of that shape starts an entry too.
bool IsFileLine(std::string_view line);

// The first line of an entry that the SysOp adds, before he edits it.
inline constexpr std::string_view kPlaceholderLine =
    "FILENAME.$$$  0000000  01-01-80  Edit the Description Now";

// The file line of an entry added for a file found on disk: the name (upper case, padded to
// 12 columns), its size right-aligned in 7 (a size the columns cannot hold shows 9999999),
// its date as mm-dd-yy, and "No Description Available". Pre: the name has at most 12
// characters.
std::string DiskFileLine(std::string_view name, std::int64_t size_bytes, int year, int month,
                         int day);

// The header of a DIR file that had no entry before its first one was added: an empty line,
// the column titles and the separator line, each ending in CR LF.
std::string NewDirHeader();
// The separator line (without its line end): lines of byte 196 in the BBS's colour codes.
std::string SeparatorLine();

}  // namespace brmk::bkfiler
