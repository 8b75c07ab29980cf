#pragma once
// Screen dumps (DumpScreen text: 25 rows of UTF-8 glyphs, then 25 rows of attributes as two hex
// digits a cell) read back for assertions, and the dump file of a headless run split up.

#include <string>
#include <string_view>
#include <vector>

namespace brmk::test {

struct ScreenDump {
  std::vector<std::string> text;   // 25 rows of 80 glyphs (UTF-8)
  std::vector<std::string> attrs;  // 25 rows of 160 hex digits

  // Rows and columns are 1-based; a row or cell outside the dump gives "".
  std::string Text(int row) const;
  std::string Attrs(int row) const;
  // `length` cells of a row from `column` on (cells, not bytes: a glyph may take 3 bytes).
  std::string TextAt(int row, int column, int length) const;
  // The attribute of one cell, e.g. "1F".
  std::string AttrAt(int row, int column) const;
  // True when some text row holds `utf8_text`.
  bool Contains(std::string_view utf8_text) const;
};

ScreenDump ParseScreenDump(std::string_view dump);

// The dumps of a dump file (each followed by a line "----"), in order.
std::vector<std::string> SplitDumps(std::string_view file_text);

}  // namespace brmk::test
