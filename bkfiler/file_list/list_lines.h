#pragma once
// The lines of the file list that "/LIST" writes: its title, the heading of each DIR, and the
// lines of the DIR files as callers are to read them (without the BBS's screen codes).

#include <string>
#include <string_view>

#include "common/clock.h"

namespace brmk::bkfiler {

// The text with every colour code "@X" and two hexadecimal digits removed, and with
// `clear_screen_too` also every "@CLS@".
std::string WithoutScreenCodes(std::string_view line, bool clear_screen_too);

// A line that the list leaves out: one that begins with "%" (an include directive).
bool IsDirective(std::string_view line);

// The column of an entry line whose "|" (a continuation line) the list shows as a blank.
inline constexpr std::size_t kContinuationBarColumn = 32;

// `text` centred in 80 columns by leading blanks.
std::string CentredLine(std::string_view text);

// The first two lines of the list: "ALLFILES LIST FROM <BBS name>" and "mm/dd/yy @ hh:mm",
// each centred.
std::string TitleLine(std::string_view bbs_name);
std::string DateLine(const LocalDateTime& now);

// The heading of a DIR: "<conference name>: <DIR number>) <file category>".
std::string DirHeading(std::string_view conference_name, int dir_number, std::string_view category);
// The line under a heading: "═" as long as the heading.
std::string HeadingRule(std::string_view heading);

}  // namespace brmk::bkfiler
