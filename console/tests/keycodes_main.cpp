// brmk_keycodes: shows the code of every key pressed, newest first, so that a terminal's keys
// can be checked against the PC codes (and are, by the terminal tests through tmux). Ctrl+Y
// twice in a row ends it.

#include <cstdio>
#include <deque>
#include <string>

#include "console/console.h"
#include "console/keys.h"

namespace {

constexpr int kFirstListRow = 3;
constexpr int kListRows = brmk::kScreenRows - kFirstListRow + 1;
constexpr int kListAttribute = 0x07;

}  // namespace

int main() {
  brmk::StartConsole();
  brmk::ClearBox(1, 1, brmk::kScreenRows, brmk::kScreenColumns, kListAttribute);
  brmk::PrintAt("Key codes, newest first. Ctrl+Y twice ends.", 1, 1, 0x1F);
  brmk::Locate(1, 1, false);
  std::deque<std::string> lines;
  int count = 0;
  int previous = 0;
  for (;;) {
    brmk::Present();
    const int code = brmk::WaitKey();
    char line[32];
    std::snprintf(line, sizeof line, "#%03d %-8d", ++count, code);
    lines.emplace_front(line);
    if (static_cast<int>(lines.size()) > kListRows) {
      lines.pop_back();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      brmk::PrintAt(lines[i], kFirstListRow + static_cast<int>(i), 1, kListAttribute);
    }
    if (code == brmk::key::kCtrlY && previous == brmk::key::kCtrlY) {
      break;
    }
    previous = code;
  }
  return brmk::FinishConsole(0);
}
