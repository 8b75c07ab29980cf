// Teletype output at the cursor: control characters, wrapping and scrolling, and the ANSI
// escape sequences that the small programs write.
#include <algorithm>
#include <vector>

#include "console/console.h"
#include "console/console_internal.h"

namespace brmk {
namespace {

constexpr int kDefaultAttribute = 0x07;
constexpr int kBellHz = 800;
constexpr int kBellTicks = 3;
// Longest escape sequence kept while its final byte is awaited; longer ones are dropped.
constexpr std::size_t kMaxEscapeBytes = 32;

// This state outlives a call of WriteTeletype, so a colour or a half-sent escape sequence carries
// over to the next text.
int teletype_attribute = kDefaultAttribute;
std::string pending_escape;  // an escape sequence whose final byte has not come yet
int saved_row = 1, saved_column = 1;

void FillRow(int row, int attribute) {
  VideoMemory& video = MutableVideo();
  const int start = (row - 1) * kScreenColumns * 2;
  for (int offset = start; offset < start + kScreenColumns * 2; offset += 2) {
    video[offset] = ' ';
    video[offset + 1] = static_cast<std::uint8_t>(attribute);
  }
}

// The copy runs forward onto lower addresses, so the overlap does no harm. It leaves the old
// bottom row in place, which is then blanked in the current colours.
void ScrollUp() {
  VideoMemory& video = MutableVideo();
  std::copy(video.begin() + kScreenColumns * 2, video.end(), video.begin());
  FillRow(kScreenRows, teletype_attribute);
}

void LineFeed(int& row) {
  if (row == kScreenRows) {
    ScrollUp();
  } else {
    ++row;
  }
}

// Wraps as soon as the last column is filled, so a character in the bottom right cell scrolls the
// screen at once.
void PutCharacter(char c, int& row, int& column) {
  PrintAt(std::string_view(&c, 1), row, column, teletype_attribute);
  if (++column > kScreenColumns) {
    column = 1;
    LineFeed(row);
  }
}

// ANSI colour numbers run black, red, green, yellow, blue, magenta, cyan, white; the PC order
// has blue and red swapped.
int PcColour(int ansi_colour) {
  // Swaps bits 0 and 2 and keeps bit 1: red 1 becomes 4, yellow 3 becomes 6, blue 4 becomes 1.
  return ((ansi_colour & 1) << 2) | (ansi_colour & 2) | ((ansi_colour & 4) >> 2);
}

// Attribute bits 0-2 are the foreground, 3 bright, 4-6 the background and 7 blink. Parameters
// apply in order: from 0x07, "1;33;44" gives 0x0F, 0x0E and then 0x1E.
void SelectGraphicRendition(const std::vector<int>& params) {
  int& a = teletype_attribute;
  for (int p : params) {
    if (p == 0) {
      a = kDefaultAttribute;
    } else if (p == 1) {
      a |= 0x08;
    } else if (p == 5) {
      a |= 0x80;
    } else if (p == 7) {
      // Swaps the two colours and keeps bright and blink in place: 0x1E becomes 0x69, and a second
      // 7 turns it back.
      a = (a & 0x88) | ((a & 0x07) << 4) | ((a >> 4) & 0x07);
    } else if (p == 22) {
      a &= ~0x08;
    } else if (p == 25) {
      a &= ~0x80;
    } else if (p >= 30 && p <= 37) {
      a = (a & 0xF8) | PcColour(p - 30);
    } else if (p == 39) {
      a = (a & 0xF8) | 0x07;
    } else if (p >= 40 && p <= 47) {
      a = (a & 0x8F) | (PcColour(p - 40) << 4);
    } else if (p == 49) {
      a &= 0x8F;
    }
  }
}

// Carries out ESC [ params final. Unknown sequences are ignored.
void RunEscape(const std::vector<int>& params, char final_byte, int& row, int& column) {
  auto param = [&](std::size_t i, int fallback) {
    // A zero counts as missing, so ESC [ 0 A moves up one row just as ESC [ A does.
    return i < params.size() && params[i] > 0 ? params[i] : fallback;
  };
  switch (final_byte) {
    case 'm':
      SelectGraphicRendition(params.empty() ? std::vector<int>{0} : params);
      break;
    case 'A':
      row = std::max(1, row - param(0, 1));
      break;
    case 'B':
      row = std::min(kScreenRows, row + param(0, 1));
      break;
    case 'C':
      column = std::min(kScreenColumns, column + param(0, 1));
      break;
    case 'D':
      column = std::max(1, column - param(0, 1));
      break;
    case 'H':
    case 'f':
      row = std::clamp(param(0, 1), 1, kScreenRows);
      column = std::clamp(param(1, 1), 1, kScreenColumns);
      break;
    case 'J':
      if (param(0, 0) == 2) {
        for (int r = 1; r <= kScreenRows; ++r) {
          FillRow(r, teletype_attribute);
        }
        row = 1;
        column = 1;
      }
      break;
    case 'K':
      ClearBox(row, column, row, kScreenColumns, teletype_attribute);
      break;
    case 's':
      saved_row = row;
      saved_column = column;
      break;
    case 'u':
      row = saved_row;
      column = saved_column;
      break;
    default:
      break;
  }
}

// Feeds one byte of an escape sequence (pending_escape holds ESC and what followed it).
void ContinueEscape(char c, int& row, int& column) {
  pending_escape += c;
  if (pending_escape.size() == 2) {
    if (c != '[') {
      pending_escape.clear();  // not a control sequence: ESC and byte are dropped
    }
    // Returns here because "[" is 0x5B and would otherwise pass for a final byte below.
    return;
  }
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x40 || byte > 0x7E) {
    if (pending_escape.size() > kMaxEscapeBytes) {
      pending_escape.clear();
    }
    return;
  }
  std::vector<int> params;
  int value = -1;  // -1: no digits in this parameter
  for (std::size_t i = 2; i + 1 < pending_escape.size(); ++i) {
    const char p = pending_escape[i];
    if (p >= '0' && p <= '9') {
      // The cap keeps a long run of digits from overflowing the int.
      value = std::min((value < 0 ? 0 : value) * 10 + (p - '0'), 9999);
    } else if (p == ';') {
      params.push_back(value < 0 ? 0 : value);
      value = -1;
    }
  }
  // Keeps the last parameter, empty or not, once there was a ";": ";5" gives 0 and 5, while a
  // sequence with no parameters leaves the list empty, which lets "m" reset.
  if (value >= 0 || !params.empty()) {
    params.push_back(value < 0 ? 0 : value);
  }
  pending_escape.clear();
  RunEscape(params, c, row, column);
}

}  // namespace

void ResetTeletypeState() {
  teletype_attribute = kDefaultAttribute;
  pending_escape.clear();
  saved_row = 1;
  saved_column = 1;
}

void SetColor(int foreground, int background) {
  teletype_attribute = ColourAttribute(foreground, background);
}

int TeletypeAttribute() {
  return teletype_attribute;
}

void Cls() {
  for (int row = 1; row <= kScreenRows; ++row) {
    FillRow(row, teletype_attribute);
  }
  Locate(1, 1);
}

// Works on local copies of the cursor and stores them with Locate at the end, so the cases below
// must change row and column and not the cursor itself.
void WriteTeletype(std::string_view text) {
  int row = Cursor().row;
  int column = Cursor().column;
  for (char c : text) {
    if (!pending_escape.empty()) {
      ContinueEscape(c, row, column);
      continue;
    }
    switch (c) {
      case '\x1b':
        pending_escape = c;
        break;
      case '\r':
        column = 1;
        break;
      case '\n':
        LineFeed(row);
        break;
      case '\b':
        if (column > 1) {
          --column;
        }
        break;
      case '\a':
        // Tone presents the screen, so the cursor has to be stored first to be shown where the
        // text has got to.
        Locate(row, column);
        Tone(kBellHz, kBellTicks);
        break;
      case '\t':
        // Writes at least one space: from column 1 it goes on to 9. A wrap to column 1 also ends
        // the loop.
        do {
          PutCharacter(' ', row, column);
        } while ((column - 1) % 8 != 0);
        break;
      default:
        PutCharacter(c, row, column);
        break;
    }
  }
  Locate(row, column);
}

}  // namespace brmk
