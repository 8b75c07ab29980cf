// Video memory, the cursor and the drawing operations, including the screen-image decoder.
#include <algorithm>

#include "console/console.h"
#include "console/console_internal.h"

namespace brmk {
namespace {

// Blanks in attribute 07, as a cleared PC screen holds.
constexpr VideoMemory BlankVideo() {
  VideoMemory blank{};
  for (int offset = 0; offset < kVideoBytes; offset += 2) {
    blank[offset] = ' ';
    blank[offset + 1] = 0x07;
  }
  return blank;
}

// The one screen and cursor that the functions below share. ResetVideoState puts both back to
// their starting values.
VideoMemory video = BlankVideo();
CursorState cursor;

// Byte offset of a cell counted from 1: row 2, column 1 is 160, and row 25, column 80 is 3998. It
// checks nothing, so callers clip or test the position first.
constexpr int CellOffset(int row, int column) {
  return (row - 1) * kScreenColumns * 2 + (column - 1) * 2;
}

// A rectangle cut to the screen; empty when the corners are the wrong way round or off-screen.
struct Rect {
  int row1, column1, row2, column2;
  bool Empty() const { return row1 > row2 || column1 > column2; }
};

// Cutting moves only corners that lie outside: rows 0 to 30 become 1 to 25. A rectangle wholly
// below the screen, such as rows 26 to 30, becomes 26 to 25 and so counts as empty.
Rect ClipRect(int row1, int column1, int row2, int column2) {
  return {std::max(row1, 1), std::max(column1, 1), std::min(row2, kScreenRows),
          std::min(column2, kScreenColumns)};
}

bool OnScreen(int row, int column) {
  return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}

// Cells off the screen are skipped one by one, which lets DrawBox draw the visible part of a box
// that reaches over the edge.
void PutCell(int row, int column, std::uint8_t character, int attribute) {
  if (!OnScreen(row, column)) {
    return;
  }
  const int offset = CellOffset(row, column);
  video[offset] = character;
  video[offset + 1] = static_cast<std::uint8_t>(attribute);
}

// Writes one byte of video memory; writes past the end of the 4,000 bytes are dropped.
void PutByte(int offset, std::uint8_t value) {
  if (offset >= 0 && offset < kVideoBytes) {
    video[offset] = value;
  }
}

void WriteText(std::string_view text, int row, int column, int attribute) {
  // A column past 80 is refused, as its offset would fall in the next row. A row past the last
  // needs no test here, because its offset is already beyond the memory and the loop stops at
  // once.
  if (row < 1 || column < 1 || column > kScreenColumns) {
    return;
  }
  // Direct video writes run on into the next row, as they do in the linear video memory.
  int offset = CellOffset(row, column);
  for (char c : text) {
    // Offsets here are even, so if the character byte fits, the attribute byte after it does too.
    if (offset >= kVideoBytes) {
      break;
    }
    video[offset] = static_cast<std::uint8_t>(c);
    video[offset + 1] = static_cast<std::uint8_t>(attribute);
    offset += 2;
  }
}

// The outline characters of a box style: corners top-left, top-right, bottom-left,
// bottom-right, then the horizontal and the vertical line.
struct BoxChars {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

BoxChars BoxCharsOfStyle(int style) {
  switch (style) {
    case 1:  // single lines
      return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    case 2:  // double lines
      return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    case 3:  // double horizontal, single vertical lines
      return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};
    case 4:  // single horizontal, double vertical lines
      return {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA};
    default: {
      // The low byte of the style becomes the character for the whole outline: 219 draws with code
      // 219. Codes 1 to 4 cannot be used this way, as they choose line styles.
      const auto c = static_cast<std::uint8_t>(style);
      return {c, c, c, c, c, c};
    }
  }
}

}  // namespace

void ResetVideoState() {
  video = BlankVideo();
  cursor = CursorState{};
}

// Refers to the live memory, so later drawing shows through it; copy it to keep a state for
// comparison.
const VideoMemory& Video() {
  return video;
}
VideoMemory& MutableVideo() {
  return video;
}
const CursorState& Cursor() {
  return cursor;
}

// Decodes in one pass, with the attribute, the start of the current line and the write position as
// its only state. It starts in attribute 0x00 whatever the screen holds, and it neither reads nor
// moves the cursor.
void ShowImage(const ScreenImage& image, int destination_offset) {
  int attribute = 0x00;
  int line_start = destination_offset;
  int position = destination_offset;
  const std::uint8_t* bytes = image.bytes;
  // Without bytes the image counts as empty, even if its length says otherwise.
  const int length = bytes == nullptr ? 0 : image.length_bytes;
  auto write = [&](std::uint8_t character) {
    PutByte(position, character);
    PutByte(position + 1, static_cast<std::uint8_t>(attribute));
    // Moves on even when the bytes were dropped, so a run past the end of memory still takes up
    // its full length.
    position += 2;
  };
  int i = 0;
  while (i < length) {
    const std::uint8_t code = bytes[i++];
    if (code <= 15) {
      // Replaces the low four bits only, so background and blink stay: 0x80 with code 14 becomes
      // 0x8E.
      attribute = (attribute & 0xF0) | code;
    } else if (code <= 23) {
      // The mask 0x8F keeps blink and foreground: code 20 gives (20 - 16) * 16 = 0x40, turning
      // 0x8E into 0xCE.
      attribute = (attribute & 0x8F) | ((code - 16) * 16);
    } else if (code == 24) {
      // Counts from the line start and not from the write position, so each line begins in the
      // column of the destination: from offset 330 the next line starts at 490, one row lower in
      // column 6.
      line_start += kScreenColumns * 2;
      position = line_start;
    } else if (code == 25) {
      if (i >= length) {
        break;  // a count cut off by the length writes nothing
      }
      // The stored count is one less than the run, so 0 writes one space and 255 writes 256.
      const int count = bytes[i++] + 1;
      for (int n = 0; n < count; ++n) {
        write(' ');
      }
    } else if (code == 26) {
      // Both the count and the character must lie within the length; otherwise decoding ends
      // without writing the run.
      if (i + 1 >= length) {
        break;
      }
      const int count = bytes[i] + 1;
      // Taken as it is and not decoded, which is how characters with codes below 32 can reach the
      // screen.
      const std::uint8_t character = bytes[i + 1];
      i += 2;
      for (int n = 0; n < count; ++n) {
        write(character);
      }
    } else if (code == 27) {
      attribute ^= 0x80;
    } else if (code >= 32) {
      write(code);
    }
    // 28-31 are ignored.
  }
}

void PrintAt(std::string_view text, int row, int column, int attribute) {
  WriteText(text, row, column, attribute);
}

// Leaves the cursor where it is, so a second call writes over the first.
void PrintAtCursor(std::string_view text, int attribute) {
  WriteText(text, cursor.row, cursor.column, attribute);
}

void PaintBox(int row1, int column1, int row2, int column2, int attribute) {
  const Rect r = ClipRect(row1, column1, row2, column2);
  if (r.Empty()) {
    return;
  }
  for (int row = r.row1; row <= r.row2; ++row) {
    for (int column = r.column1; column <= r.column2; ++column) {
      // Only the odd byte of the cell changes, so the text stays readable under the new attribute.
      video[CellOffset(row, column) + 1] = static_cast<std::uint8_t>(attribute);
    }
  }
}

void ClearBox(int row1, int column1, int row2, int column2, int attribute) {
  const Rect r = ClipRect(row1, column1, row2, column2);
  if (r.Empty()) {
    return;
  }
  for (int row = r.row1; row <= r.row2; ++row) {
    for (int column = r.column1; column <= r.column2; ++column) {
      const int offset = CellOffset(row, column);
      video[offset] = ' ';
      // 0xFF means "keep the attributes", so a box cannot be cleared to that attribute itself.
      if (attribute != 0xFF) {
        video[offset + 1] = static_cast<std::uint8_t>(attribute);
      }
    }
  }
}

// Uses the corners as given instead of clipping them first: an edge that lies off the screen
// disappears and is not drawn along the border.
void DrawBox(int row1, int column1, int row2, int column2, int style, int attribute) {
  if (row1 > row2 || column1 > column2) {
    return;
  }
  const BoxChars box = BoxCharsOfStyle(style);
  for (int column = column1 + 1; column < column2; ++column) {
    PutCell(row1, column, box.horizontal, attribute);
    PutCell(row2, column, box.horizontal, attribute);
  }
  for (int row = row1 + 1; row < row2; ++row) {
    PutCell(row, column1, box.vertical, attribute);
    PutCell(row, column2, box.vertical, attribute);
  }
  // The corners come last, and the bottom ones after the top ones, so a box of a single row ends
  // up with the bottom corner characters.
  PutCell(row1, column1, box.top_left, attribute);
  PutCell(row1, column2, box.top_right, attribute);
  PutCell(row2, column1, box.bottom_left, attribute);
  PutCell(row2, column2, box.bottom_right, attribute);
}

// Returns the visible cells row by row, character then attribute, or an empty vector if the
// rectangle has none. The size of the rectangle is not stored, so the caller must remember it for
// RestoreRect.
std::vector<std::uint8_t> SaveRect(int row1, int column1, int row2, int column2) {
  std::vector<std::uint8_t> cells;
  const Rect r = ClipRect(row1, column1, row2, column2);
  if (r.Empty()) {
    return cells;
  }
  const std::size_t cell_count = static_cast<std::size_t>(r.row2 - r.row1 + 1) *
                                 static_cast<std::size_t>(r.column2 - r.column1 + 1);
  cells.reserve(cell_count * 2);
  for (int row = r.row1; row <= r.row2; ++row) {
    const int start = CellOffset(row, r.column1);
    // One past the attribute of the last column, since the end of the copied range is exclusive.
    const int end = CellOffset(row, r.column2) + 2;
    cells.insert(cells.end(), video.begin() + start, video.begin() + end);
  }
  return cells;
}

// Fills the cells in the order SaveRect stored them, so it needs the same corners. With a wider
// rectangle the bytes of one saved row would run on into the wrong columns.
void RestoreRect(int row1, int column1, int row2, int column2,
                 const std::vector<std::uint8_t>& cells) {
  const Rect r = ClipRect(row1, column1, row2, column2);
  if (r.Empty()) {
    return;
  }
  std::size_t next = 0;
  for (int row = r.row1; row <= r.row2; ++row) {
    for (int column = r.column1; column <= r.column2; ++column) {
      // A buffer saved from a smaller rectangle restores what it holds.
      if (next + 2 > cells.size()) {
        return;
      }
      const int offset = CellOffset(row, column);
      video[offset] = cells[next];
      video[offset + 1] = cells[next + 1];
      next += 2;
    }
  }
}

// Changes only the values that are given. Row and column are forced onto the screen, so row 30
// becomes 25, while scan lines are stored unchecked and may have a start below the end.
void Locate(std::optional<int> row, std::optional<int> column, std::optional<bool> visible,
            std::optional<int> first_scan_line, std::optional<int> last_scan_line) {
  if (row) {
    cursor.row = std::clamp(*row, 1, kScreenRows);
  }
  if (column) {
    cursor.column = std::clamp(*column, 1, kScreenColumns);
  }
  if (visible) {
    cursor.visible = *visible;
  }
  if (first_scan_line) {
    cursor.first_scan_line = *first_scan_line;
  }
  if (last_scan_line) {
    cursor.last_scan_line = *last_scan_line;
  }
}

}  // namespace brmk
