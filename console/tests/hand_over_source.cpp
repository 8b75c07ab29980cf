// A test program that leaves keys in the type-ahead queue at its end, as BRMKSM does to start
// another program. Usage: hand_over_source <keystrokes> [text]. In the keystrokes "%HH" is the
// byte HH (so "%00;" is F1) and "%0D" is Enter; the text is drawn at row 1 before the end.
#include <string>

#include "console/console.h"

namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

std::string Unescape(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
      bytes += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  brmk::StartConsole();
  if (argc > 2) {
    brmk::PrintAt(argv[2], 1, 1, 0x1F);
  }
  if (argc > 1) {
    brmk::StuffKeys(Unescape(argv[1]));
  }
  return brmk::FinishConsole(0);
}
