// Build-time tool: turns the readable table of prompt defaults (mkbktext/prompt_defaults.txt)
// into the rows of a C++ array initializer, one row a record:
//   {max_length, 'L' or 'R', hidden, {"text as CP437 bytes", byte_count}},
// (an empty text as {}).
// Usage: generate_prompt_defaults INPUT.txt OUTPUT.inc
// Any line that breaks the format stops the build with a message naming the line.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr int kRecords = 614;

// The glyphs the table uses, as UTF-8, with their code page 437 bytes.
struct Glyph {
  std::string_view utf8;
  unsigned char cp437;
};
constexpr Glyph kGlyphs[] = {
    {"\u25C4", 17},   // ◄
    {"\u2191", 24},   // ↑
    {"\u2193", 25},   // ↓
    {"\u2510", 191},  // ┐
    {"\u2514", 192},  // └
    {"\u2500", 196},  // ─
    {"\u2550", 205},  // ═
    {"\u2518", 217},  // ┘
    {"\u250C", 218},  // ┌
    {"\u25A0", 254},  // ■
};

// The control characters written as names in braces.
struct NamedByte {
  std::string_view name;
  unsigned char byte;
};
constexpr NamedByte kNamedBytes[] = {{"{ESC}", 27}, {"{BEL}", 7}, {"{FF}", 12}};

bool Fail(int line_number, const std::string& why) {
  std::cerr << "prompt_defaults.txt:" << line_number << ": " << why << "\n";
  return false;
}

// Decodes the text between the quotes into CP437 bytes; false on a character the table does
// not know.
bool DecodeText(std::string_view text, int line_number, std::string& bytes) {
  std::size_t i = 0;
  while (i < text.size()) {
    bool matched = false;
    for (const NamedByte& named : kNamedBytes) {
      if (text.substr(i, named.name.size()) == named.name) {
        bytes += static_cast<char>(named.byte);
        i += named.name.size();
        matched = true;
        break;
      }
    }
    if (matched) {
      continue;
    }
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '{' || c == '}') {
      return Fail(line_number, "a brace that is not {ESC}, {BEL} or {FF}");
    }
    if (c >= 32 && c < 127) {
      bytes += static_cast<char>(c);
      ++i;
      continue;
    }
    for (const Glyph& glyph : kGlyphs) {
      if (text.substr(i, glyph.utf8.size()) == glyph.utf8) {
        bytes += static_cast<char>(glyph.cp437);
        i += glyph.utf8.size();
        matched = true;
        break;
      }
    }
    if (!matched) {
      return Fail(line_number, "a character with no entry in the glyph list");
    }
  }
  return true;
}

// The bytes as a C++ string literal: printable ASCII as itself, everything else as a
// three-digit octal escape (which, unlike a hex escape, never swallows a following digit).
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 32 && c < 127) {
      out += ch;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

bool IsDigits(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

// Pre: `digits` holds only decimal digits.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
  }
  return value;
}

// Parses one table line "NNN LL J H "text"" into an initializer row.
bool ConvertLine(const std::string& line, int line_number, int expected_record, std::string& row) {
  if (line.size() < 12 || line[3] != ' ' || line[6] != ' ' || line[8] != ' ' || line[10] != ' ') {
    return Fail(line_number, "not of the form NNN LL J H \"text\"");
  }
  std::string_view view(line);
  if (!IsDigits(view.substr(0, 3)) || !IsDigits(view.substr(4, 2))) {
    return Fail(line_number, "record number or maximum length is not a number");
  }
  int record = Number(view.substr(0, 3));
  int max_length = Number(view.substr(4, 2));
  char justify = line[7];
  char hidden = line[9];
  if (record != expected_record) {
    return Fail(line_number, "record " + std::to_string(expected_record) + " expected");
  }
  if (max_length < 10 || max_length > 80) {
    return Fail(line_number, "maximum length not 10-80");
  }
  if (justify != 'L' && justify != 'R') {
    return Fail(line_number, "justification not L or R");
  }
  if (hidden != 'H' && hidden != ' ') {
    return Fail(line_number, "hidden mark not H or blank");
  }
  std::size_t first_quote = line.find('"');
  std::size_t last_quote = line.rfind('"');
  if (first_quote != 11 || last_quote == first_quote || last_quote + 1 != line.size()) {
    return Fail(line_number, "the text must stand between double quotes at the line's end");
  }
  std::string bytes;
  if (!DecodeText(view.substr(first_quote + 1, last_quote - first_quote - 1), line_number, bytes)) {
    return false;
  }
  if (bytes.size() > 80) {
    return Fail(line_number, "text longer than 80 characters");
  }
  if (!bytes.empty() && bytes.back() == ' ') {
    return Fail(line_number, "trailing blank in text");
  }
  // An empty text is an empty view; any other carries its length, as a text may hold any byte.
  std::string text_view =
      bytes.empty() ? "{}" : "{" + Literal(bytes) + ", " + std::to_string(bytes.size()) + "}";
  row = "{" + std::to_string(max_length) + ", '" + justify + "', " +
        (hidden == 'H' ? "true" : "false") + ", " + text_view + "},";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: generate_prompt_defaults INPUT.txt OUTPUT.inc\n";
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string output_text =
      "// Generated from mkbktext/prompt_defaults.txt by generate_prompt_defaults.\n";
  std::string line;
  int line_number = 0;
  int record = 0;
  while (std::getline(input, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::string row;
    if (record == kRecords) {
      Fail(line_number, "more than 614 records");
      return 1;
    }
    if (!ConvertLine(line, line_number, record + 1, row)) {
      return 1;
    }
    output_text += row + "\n";
    ++record;
  }
  if (record != kRecords) {
    std::cerr << "prompt_defaults.txt: " << record << " records, 614 expected\n";
    return 1;
  }
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output << output_text;
  output.close();
  if (!output) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
