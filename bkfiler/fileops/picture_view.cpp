/*
 * Draws a picture by running chafa and reading its output back into screen cells. ShowPicture
 * captures the whole output first and clears the screen only when there is something to draw.
 * PaintSymbols then walks the bytes with a row, a column and a Pen; SkipSequence updates the Pen
 * from colour sequences, and each character is printed with the attribute the Pen gives at that
 * moment.
 */
#include "bkfiler/fileops/picture_view.h"

#include "common/process.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/ui/press_a_key.h"
#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

namespace {

constexpr int kPictureRows = 24;
constexpr std::size_t kMostOutputBytes = 1024 * 1024;

// The PC colour of an ANSI colour number 0-7 (the PC swaps red and blue).
int PcColour(int ansi) {
  // Bits 0 and 2 change places and bit 1 stays: ANSI red 1 becomes 4, blue 4 becomes 1, and yellow
  // 3 becomes 6.
  return ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2);
}

struct Pen {
  int foreground = 7;
  int background = 0;
  bool bright = false;

  // The background sits in bits 4 to 6, brightness in bit 3 and the foreground in bits 0 to 2.
  // Bright yellow on blue is 16 + 6 + 8 = 30, or 0x1E.
  int Attribute() const { return (background << 4) | foreground | (bright ? 8 : 0); }

  void Apply(int parameter) {
    if (parameter == 0) {
      *this = Pen{};
    } else if (parameter == 1) {
      bright = true;
    } else if (parameter == 22) {
      bright = false;
    } else if (parameter >= 30 && parameter <= 37) {
      foreground = PcColour(parameter - 30);
    } else if (parameter >= 90 && parameter <= 97) {
      foreground = PcColour(parameter - 90);
      bright = true;
    } else if (parameter >= 40 && parameter <= 47) {
      background = PcColour(parameter - 40);
    } else if (parameter == 39) {
      foreground = 7;
    } else if (parameter == 49) {
      background = 0;
    }
  }
};

// Skips an escape sequence starting at `at` (the ESC); an SGR one is applied to `pen`.
std::size_t SkipSequence(std::string_view output, std::size_t at, Pen& pen) {
  // Anything but ESC [ is skipped as two bytes. The result may lie past the end of the output,
  // which the loop in PaintSymbols allows for.
  if (at + 1 >= output.size() || output[at + 1] != '[') {
    return at + 2;
  }
  std::size_t end = at + 2;
  while (end < output.size() && (output[end] < 0x40 || output[end] > 0x7E)) {
    ++end;
  }
  if (end < output.size() && output[end] == 'm') {
    int parameter = 0;
    // The loop includes the final m, which applies the last parameter. For "1;31m" the semicolon
    // applies 1 and the m applies 31, giving bright red; a bare "m" applies 0, a reset.
    for (std::size_t i = at + 2; i <= end; ++i) {
      if (output[i] >= '0' && output[i] <= '9') {
        parameter = parameter * 10 + (output[i] - '0');
      } else {
        pen.Apply(parameter);
        parameter = 0;
      }
    }
  }
  return end + 1;
}

}  // namespace

void PaintSymbols(std::string_view output, int rows) {
  Pen pen;
  int row = 1;
  int column = 1;
  for (std::size_t at = 0; at < output.size() && row <= rows;) {
    const char c = output[at];
    if (c == '\x1b') {
      at = SkipSequence(output, at, pen);
      continue;
    }
    if (c == '\n') {
      ++row;
      column = 1;
      ++at;
      continue;
    }
    char32_t character = 0;
    // Nothing here moves `at` on, so the loop depends on NextUtf8 doing so even when it fails.
    // Control characters take no cell.
    if (!NextUtf8(output, at, character) || character < U' ') {
      continue;
    }
    // A character without a CP437 code is drawn as a blank, which keeps the rest of the row in its
    // columns.
    const int code = UnicodeToCp437(character);
    if (column <= kScreenColumns) {
      PrintAt(std::string(1, static_cast<char>(code < 0 ? ' ' : code)), row, column,
              pen.Attribute());
    }
    ++column;
  }
}

bool ShowPicture(const std::string& host_path) {
  std::string output;
  int exit_status = 0;
  const DosError error = RunAndCapture(
      {"chafa", "--format=symbols", "--colors=16/8", "--symbols=space+solid+half+stipple",
       "--size=80x" + std::to_string(kPictureRows), "--animate=off", "--polite=on", "--",
       host_path},
      kMostOutputBytes, output, exit_status);
  // Tested before the screen is touched, so that on false the caller can show its notice over the
  // unchanged screen.
  if (error != kOk || exit_status != 0 || output.empty()) {
    return false;
  }
  SavedScreenArea before;
  SetColor(7, 0);
  Cls();
  Locate(std::nullopt, std::nullopt, false);
  PaintSymbols(output, kPictureRows);
  PressAKey(before, PressAKeyRows::kKept);
  return true;
}

}  // namespace brmk::bkfiler
