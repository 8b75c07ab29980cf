#include "console/keys.h"

#include <array>

namespace brmk::key {
namespace {

// BIOS scan code of the key of each letter A..Z.
constexpr std::array<int, 26> kLetterScanCodes = {
    -kAltA, -kAltB, -kAltC, -kAltD, -kAltE, -kAltF, -kAltG, -kAltH, -kAltI,
    -kAltJ, -kAltK, -kAltL, -kAltM, -kAltN, -kAltO, -kAltP, -kAltQ, -kAltR,
    -kAltS, -kAltT, -kAltU, -kAltV, -kAltW, -kAltX, -kAltY, -kAltZ,
};
static_assert(kLetterScanCodes.size() == 26);

// F1..F10 have scan codes 59..68; with Shift 84..93, Ctrl 94..103, Alt 104..113.
int FunctionKeyFrom(int first_scan_code, int n) {
  if (n < 1 || n > 10) {
    return kNone;
  }
  return -(first_scan_code + n - 1);
}

}  // namespace

int AltLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') {
    return -kLetterScanCodes[letter - 'a'];
  }
  if (letter >= 'A' && letter <= 'Z') {
    return -kLetterScanCodes[letter - 'A'];
  }
  return kNone;
}

int FunctionKey(int n) {
  return FunctionKeyFrom(59, n);
}
int ShiftFunctionKey(int n) {
  return FunctionKeyFrom(84, n);
}
int CtrlFunctionKey(int n) {
  return FunctionKeyFrom(94, n);
}
int AltFunctionKey(int n) {
  return FunctionKeyFrom(104, n);
}

}  // namespace brmk::key
