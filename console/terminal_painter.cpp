#include "console/terminal_painter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// term.h must come after the standard headers: it defines a macro for every capability name.
#include <term.h>

#include "console/cp437.h"

namespace brmk {
namespace {

// The bytes of a capability without its padding: "$<5>" and the like ask a hard terminal of
// old for a pause (tputs would wait or send fill characters), and no terminal of today needs it.
std::string WithoutPadding(std::string_view capability) {
  std::string bytes;
  std::size_t i = 0;
  while (i < capability.size()) {
    if (capability.substr(i, 2) == "$<") {
      const std::size_t end = capability.find('>', i + 2);
      if (end != std::string_view::npos &&
          capability.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = end + 1;
        continue;
      }
    }
    bytes += capability[i++];
  }
  return bytes;
}

// A string capability of the terminal set up last, "" when it has none (tigetstr gives -1 for
// a name that is not a string capability). Padding stays until the parameters are filled in.
std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) {
    return "";
  }
  return value;
}

// A string capability without parameters, its padding removed.
std::string PlainCapability(const char* name) {
  return WithoutPadding(StringCapability(name));
}

// A capability with its parameters filled in and its padding removed; "" when the terminal has
// none.
std::string WithParameters(const std::string& capability, int first, int second = 0) {
  if (capability.empty()) {
    return "";
  }
  const char* text = tiparm(capability.c_str(), first, second);
  return text == nullptr ? "" : WithoutPadding(text);
}

// DECSCUSR shapes: blinking block and blinking underline, as the PC cursor blinks.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

// Cells skipped on a row are written again instead of moving the cursor when that is shorter
// (and their attributes are those in force); past this many cells it never is.
constexpr int kMaxRewrittenCells = 8;

// The attributes in force after sgr0: the terminal's own colours, nothing set.
constexpr CellStyle kNormalStyle = {-1, -1, false, false, false, false, false};

}  // namespace

bool LoadTerminalStrings(const char* terminal_type, int fd, TerminalStrings& strings,
                         std::string& refusal) {
  const char* type = terminal_type != nullptr ? terminal_type : std::getenv("TERM");
  const std::string type_name = type != nullptr ? type : "";
  if (type_name.empty()) {
    refusal = "TERM is not set: the terminal type is unknown";
    return false;
  }
  TERMINAL* const previous = cur_term;
  int error = 0;
  if (setupterm(type_name.c_str(), fd, &error) != 0) {
    refusal = error == 0 ? "unknown terminal type TERM=" + type_name
                         : "no terminal description for TERM=" + type_name;
    set_curterm(previous);
    return false;
  }
  TerminalStrings loaded;
  loaded.move_cursor = StringCapability("cup");
  loaded.clear_all = PlainCapability("clear");
  loaded.attributes_off = PlainCapability("sgr0");
  loaded.ansi_foreground = StringCapability("setaf");
  loaded.ansi_background = StringCapability("setab");
  loaded.pc_foreground = StringCapability("setf");
  loaded.pc_background = StringCapability("setb");
  loaded.bold = PlainCapability("bold");
  loaded.blink = PlainCapability("blink");
  loaded.reverse = PlainCapability("rev");
  loaded.underline = PlainCapability("smul");
  loaded.hide_cursor = PlainCapability("civis");
  loaded.show_cursor = PlainCapability("cnorm");
  loaded.show_block_cursor = PlainCapability("cvvis");
  loaded.cursor_shape = StringCapability("Ss");
  loaded.reset_shape = PlainCapability("Se");
  loaded.alternate_screen_on = PlainCapability("smcup");
  loaded.alternate_screen_off = PlainCapability("rmcup");
  loaded.scroll_region = StringCapability("csr");
  loaded.margins_off = PlainCapability("rmam");
  loaded.margins_on = PlainCapability("smam");
  loaded.insert_off = PlainCapability("rmir");
  loaded.bell_sound = PlainCapability("bel");
  loaded.colours = std::max(0, tigetnum("colors"));
  loaded.wraps_at_margin = tigetflag("am") > 0;
  loaded.wrap_waits = tigetflag("xenl") > 0;
  loaded.is_hard_copy = tigetflag("hc") > 0;
  del_curterm(cur_term);
  set_curterm(previous);
  if (loaded.move_cursor.empty() || loaded.clear_all.empty() || loaded.is_hard_copy) {
    refusal = "TERM=" + type_name +
              " cannot address the cursor, so no screen can be drawn on it; a full-screen "
              "terminal (xterm, tmux, screen, the Linux console) is needed";
    return false;
  }
  strings = std::move(loaded);
  return true;
}

TerminalCapabilities CapabilitiesOf(const TerminalStrings& strings) {
  TerminalCapabilities capabilities;
  capabilities.has_colours =
      strings.colours >= 8 &&
      ((!strings.ansi_foreground.empty() && !strings.ansi_background.empty()) ||
       (!strings.pc_foreground.empty() && !strings.pc_background.empty()));
  capabilities.colour_count = strings.colours;
  return capabilities;
}

std::string WindowSizeRequest(int height, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "\x1b[8;%d;%dt", height, width);
  return text;
}

TerminalPainter::TerminalPainter(const TerminalStrings& strings)
    : strings_(strings), capabilities_(CapabilitiesOf(strings)) {
  for (int code = 0; code < 256; ++code) {
    glyphs_[static_cast<std::size_t>(code)] = Cp437ToUtf8(std::string(1, static_cast<char>(code)));
  }
  const bool ansi_order = !strings_.ansi_foreground.empty() && !strings_.ansi_background.empty();
  for (int colour = 0; colour < std::min(strings_.colours, 16); ++colour) {
    const auto index = static_cast<std::size_t>(colour);
    if (ansi_order) {
      foregrounds_[index] = WithParameters(strings_.ansi_foreground, colour);
      backgrounds_[index] = WithParameters(strings_.ansi_background, colour);
    } else {
      // setf/setb number the colours in the PC order.
      const int pc_colour = TerminalColour(colour & 7) | (colour & 8);
      foregrounds_[index] = WithParameters(strings_.pc_foreground, pc_colour);
      backgrounds_[index] = WithParameters(strings_.pc_background, pc_colour);
    }
  }
}

bool TerminalPainter::Shows(const VideoMemory& video, const CursorState& cursor) const {
  return valid_ && video == shown_ && cursor.row == shown_cursor_.row &&
         cursor.column == shown_cursor_.column && cursor.visible == shown_cursor_.visible &&
         cursor.first_scan_line == shown_cursor_.first_scan_line &&
         cursor.last_scan_line == shown_cursor_.last_scan_line;
}

void TerminalPainter::Paint(const VideoMemory& video, const CursorState& cursor, int terminal_rows,
                            std::string& out) {
  const bool redraw = !valid_;
  if (redraw) {
    out += strings_.attributes_off;
    out += strings_.clear_all;
    style_known_ = true;
    style_ = kNormalStyle;
    at_ = {0, 0};  // clear homes the cursor
  }
  // Writing the last cell of the terminal's last row would scroll it on a terminal that wraps
  // at once; there it is written with the margins off, or not at all.
  const bool last_cell_scrolls =
      terminal_rows == kScreenRows && strings_.wraps_at_margin && !strings_.wrap_waits;
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    const int offset = cell * 2;
    if (!redraw && video[offset] == shown_[offset] && video[offset + 1] == shown_[offset + 1]) {
      continue;
    }
    const int row = cell / kScreenColumns;
    const int column = cell % kScreenColumns;
    const bool last_cell = last_cell_scrolls && cell == kScreenRows * kScreenColumns - 1;
    if (last_cell && (strings_.margins_off.empty() || strings_.margins_on.empty())) {
      continue;
    }
    MoveTo(row, column, video, out);
    const CellStyle style = StyleOfAttribute(video[offset + 1], capabilities_);
    SetStyle(style, out);
    if (last_cell) {
      out += strings_.margins_off;
    }
    out += style.hidden ? std::string(" ") : glyphs_[video[offset]];
    if (last_cell) {
      out += strings_.margins_on;
    }
    // After the last column the cursor waits to wrap or has wrapped: the next move says where.
    at_ = column + 1 < kScreenColumns ? Position{row, column + 1} : Position{};
  }
  shown_ = video;
  valid_ = true;
  ApplyCursor(cursor, out);
}

void TerminalPainter::MoveTo(int row, int column, const VideoMemory& video, std::string& out) {
  if (at_.row == row && at_.column == column) {
    return;
  }
  const std::string jump = WithParameters(strings_.move_cursor, row, column);
  if (at_.row == row && at_.column >= 0 && column > at_.column &&
      column - at_.column <= kMaxRewrittenCells && style_known_) {
    // The cells in between are unchanged: writing them again moves the cursor as well.
    std::string cells;
    bool same_style = true;
    for (int skipped = at_.column; skipped < column && same_style; ++skipped) {
      const int offset = (row * kScreenColumns + skipped) * 2;
      const CellStyle style = StyleOfAttribute(video[offset + 1], capabilities_);
      same_style = !style.hidden && InForce(style) == style_;
      cells += glyphs_[video[offset]];
    }
    if (same_style && cells.size() < jump.size()) {
      out += cells;
      at_.column = column;
      return;
    }
  }
  out += jump;
  at_ = {row, column};
}

CellStyle TerminalPainter::InForce(CellStyle style) const {
  style.hidden = false;  // drawn as a blank; not a terminal attribute
  if (!capabilities_.has_colours) {
    style.foreground = kNormalStyle.foreground;
    style.background = kNormalStyle.background;
  }
  return style;
}

void TerminalPainter::SetStyle(const CellStyle& wanted, std::string& out) {
  const CellStyle style = InForce(wanted);
  if (style_known_ && style == style_) {
    return;
  }
  // Attributes are switched off only by sgr0, which also gives the terminal's own colours.
  if (!style_known_ || (style_.bold && !style.bold) || (style_.blink && !style.blink) ||
      (style_.reverse && !style.reverse) || (style_.underline && !style.underline)) {
    out += strings_.attributes_off;
    style_ = kNormalStyle;
  }
  if (style.bold && !style_.bold) {
    out += strings_.bold;
  }
  if (style.blink && !style_.blink) {
    out += strings_.blink;
  }
  if (style.reverse && !style_.reverse) {
    out += strings_.reverse;
  }
  if (style.underline && !style_.underline) {
    out += strings_.underline;
  }
  if (capabilities_.has_colours) {
    if (style.foreground != style_.foreground) {
      out += foregrounds_[static_cast<std::size_t>(style.foreground & 15)];
    }
    if (style.background != style_.background) {
      out += backgrounds_[static_cast<std::size_t>(style.background & 15)];
    }
  }
  style_ = style;
  style_known_ = true;
}

void TerminalPainter::ApplyCursor(const CursorState& cursor, std::string& out) {
  const CursorShape shape = ShapeOfCursor(cursor);
  if (shape != CursorShape::kHidden) {
    if (at_.row != cursor.row - 1 || at_.column != cursor.column - 1) {
      out += WithParameters(strings_.move_cursor, cursor.row - 1, cursor.column - 1);
      at_ = {cursor.row - 1, cursor.column - 1};
    }
  }
  shown_cursor_ = cursor;
  const int wanted = static_cast<int>(shape);
  if (wanted == shape_) {
    return;
  }
  const bool was_hidden = shape_ == static_cast<int>(CursorShape::kHidden) || shape_ < 0;
  shape_ = wanted;
  if (shape == CursorShape::kHidden) {
    out += strings_.hide_cursor;
    return;
  }
  if (!strings_.cursor_shape.empty()) {
    if (was_hidden) {
      out += strings_.show_cursor;
    }
    out += WithParameters(strings_.cursor_shape,
                          shape == CursorShape::kBlock ? kBlinkingBlock : kBlinkingUnderline);
    shape_set_ = true;
    return;
  }
  if (shape == CursorShape::kBlock && !strings_.show_block_cursor.empty()) {
    out += strings_.show_block_cursor;
  } else {
    out += strings_.show_cursor;
  }
}

void TerminalPainter::PaintNotice(const std::vector<std::string>& notice, int terminal_rows,
                                  int terminal_columns, std::string& out) {
  out += strings_.attributes_off;
  out += strings_.clear_all;
  style_known_ = true;
  style_ = kNormalStyle;
  const int count = static_cast<int>(notice.size());
  const int first_row = std::max(0, (terminal_rows - count) / 2);
  for (int i = 0; i < count && first_row + i < terminal_rows; ++i) {
    const std::string text = notice[static_cast<std::size_t>(i)].substr(
        0, static_cast<std::size_t>(std::max(0, terminal_columns)));
    const int column = std::max(0, (terminal_columns - static_cast<int>(text.size())) / 2);
    out += WithParameters(strings_.move_cursor, first_row + i, column);
    out += text;
  }
  if (shape_ != static_cast<int>(CursorShape::kHidden)) {
    out += strings_.hide_cursor;
    shape_ = static_cast<int>(CursorShape::kHidden);
  }
  at_ = {};
  valid_ = false;
}

void TerminalPainter::Acquire(int terminal_rows, std::string& out) {
  out += strings_.alternate_screen_on;
  out += WithParameters(strings_.scroll_region, 0, std::max(0, terminal_rows - 1));
  out += strings_.insert_off;
  valid_ = false;
  style_known_ = false;
  shape_ = -1;
  at_ = {};
}

void TerminalPainter::Release(int terminal_rows, std::string& out) {
  out += strings_.attributes_off;
  if (shape_set_) {
    out += strings_.reset_shape;
    shape_set_ = false;
  }
  out += strings_.show_cursor;
  out += WithParameters(strings_.move_cursor, std::max(0, terminal_rows - 1), 0);
  out += strings_.alternate_screen_off;
  valid_ = false;
  style_known_ = false;
  shape_ = -1;
  at_ = {};
}

}  // namespace brmk
