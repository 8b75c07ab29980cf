/*
 * Turns the text of screen dumps back into rows that tests can query by 1-based row and column.
 * SplitDumps cuts a dump file into single dumps, ParseScreenDump sorts the lines of one dump into
 * glyph rows and attribute rows, and the lookups read from those. Lookups outside the stored rows
 * yield empty strings rather than errors.
 */
#include "tests/support/screen_dump.h"

#include "console/cp437.h"

namespace brmk::test {
namespace {

constexpr int kRows = 25;

// Returns a reference, so the empty row is static and outlives the call.
const std::string& RowOf(const std::vector<std::string>& rows, int row) {
  static const std::string kNone;
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[row - 1] : kNone;
}

}  // namespace

std::string ScreenDump::Text(int row) const {
  return RowOf(text, row);
}
std::string ScreenDump::Attrs(int row) const {
  return RowOf(attrs, row);
}

std::string ScreenDump::TextAt(int row, int column, int length) const {
  const std::string& line = RowOf(text, row);
  std::string cells;
  std::size_t pos = 0;
  char32_t glyph = 0;
  // Glyphs differ in byte length, so the row is decoded from its start to find a column. With
  // column 3 and length 2, cells 1 and 2 are skipped and 3 and 4 are appended; a short row gives
  // fewer cells.
  for (int cell = 1; cell < column + length; ++cell) {
    const std::size_t start = pos;
    if (!NextUtf8(line, pos, glyph)) {
      break;
    }
    if (cell >= column) {
      cells.append(line, start, pos - start);
    }
  }
  return cells;
}

std::string ScreenDump::AttrAt(int row, int column) const {
  const std::string& line = RowOf(attrs, row);
  // Two digits a cell: column 3 starts at offset 4. For column 0 the offset wraps to a huge value,
  // so `column >= 1` is tested first.
  const std::size_t at = static_cast<std::size_t>(column - 1) * 2;
  return column >= 1 && at + 2 <= line.size() ? line.substr(at, 2) : std::string();
}

bool ScreenDump::Contains(std::string_view utf8_text) const {
  for (const std::string& line : text) {
    if (line.find(utf8_text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

ScreenDump ParseScreenDump(std::string_view dump) {
  ScreenDump screen;
  int line_number = 0;
  while (!dump.empty()) {
    const std::size_t end = dump.find('\n');
    const std::string line(dump.substr(0, end));
    (line_number < kRows ? screen.text : screen.attrs).push_back(line);
    ++line_number;
    if (end == std::string_view::npos) {
      break;
    }
    dump.remove_prefix(end + 1);
  }
  return screen;
}

std::vector<std::string> SplitDumps(std::string_view file_text) {
  std::vector<std::string> dumps;
  std::string current;
  while (!file_text.empty()) {
    const std::size_t end = file_text.find('\n');
    const std::string_view line = file_text.substr(0, end);
    // The separator closes a dump, so lines after the last separator are not returned.
    if (line == "----") {
      dumps.push_back(current);
      current.clear();
    } else {
      current.append(line);
      current += '\n';
    }
    if (end == std::string_view::npos) {
      break;
    }
    file_text.remove_prefix(end + 1);
  }
  return dumps;
}

}  // namespace brmk::test
