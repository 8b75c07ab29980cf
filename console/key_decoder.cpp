#include "console/key_decoder.h"

#include <array>
#include <cstdint>

#include "console/cp437.h"
#include "console/keys.h"

namespace brmk {
namespace {

constexpr unsigned char kEscByte = 0x1B;
// A sequence longer than this without a final byte is garbage, not a key.
constexpr std::size_t kMaxSequenceBytes = 32;

// The extended keys a terminal sends as escape sequences.
enum class Extended {
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kIns,
  kDel,
  kPgUp,
  kPgDn,
  kShiftTab,
  kCount
};

// Modifier bits as xterm encodes them in its modifier parameter (the parameter minus 1).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;

struct ExtendedCodes {
  int plain, shift, ctrl, alt;
};

// The BIOS codes of each extended key, plain and with Shift, Ctrl or Alt, in Extended order.
constexpr std::array<ExtendedCodes, static_cast<int>(Extended::kCount)> kExtendedCodes = {{
    {key::kF1 - 0, key::kShiftF1 - 0, key::kCtrlF1 - 0, key::kAltF1 - 0},
    {key::kF1 - 1, key::kShiftF1 - 1, key::kCtrlF1 - 1, key::kAltF1 - 1},
    {key::kF1 - 2, key::kShiftF1 - 2, key::kCtrlF1 - 2, key::kAltF1 - 2},
    {key::kF1 - 3, key::kShiftF1 - 3, key::kCtrlF1 - 3, key::kAltF1 - 3},
    {key::kF1 - 4, key::kShiftF1 - 4, key::kCtrlF1 - 4, key::kAltF1 - 4},
    {key::kF1 - 5, key::kShiftF1 - 5, key::kCtrlF1 - 5, key::kAltF1 - 5},
    {key::kF1 - 6, key::kShiftF1 - 6, key::kCtrlF1 - 6, key::kAltF1 - 6},
    {key::kF1 - 7, key::kShiftF1 - 7, key::kCtrlF1 - 7, key::kAltF1 - 7},
    {key::kF1 - 8, key::kShiftF1 - 8, key::kCtrlF1 - 8, key::kAltF1 - 8},
    {key::kF1 - 9, key::kShiftF1 - 9, key::kCtrlF1 - 9, key::kAltF1 - 9},
    {key::kF11, key::kShiftF11, key::kCtrlF11, key::kAltF11},
    {key::kF12, key::kShiftF12, key::kCtrlF12, key::kAltF12},
    {key::kUp, key::kUp, key::kCtrlUp, key::kAltUp},
    {key::kDown, key::kDown, key::kCtrlDown, key::kAltDown},
    {key::kLeft, key::kLeft, key::kCtrlLeft, key::kAltLeft},
    {key::kRight, key::kRight, key::kCtrlRight, key::kAltRight},
    {key::kHome, key::kHome, key::kCtrlHome, key::kAltHome},
    {key::kEnd, key::kEnd, key::kCtrlEnd, key::kAltEnd},
    {key::kIns, key::kIns, key::kCtrlIns, key::kAltIns},
    {key::kDel, key::kDel, key::kCtrlDel, key::kAltDel},
    {key::kPgUp, key::kPgUp, key::kCtrlPgUp, key::kAltPgUp},
    {key::kPgDn, key::kPgDn, key::kCtrlPgDn, key::kAltPgDn},
    {key::kShiftTab, key::kShiftTab, key::kShiftTab, key::kShiftTab},
}};
static_assert(kExtendedCodes[static_cast<int>(Extended::kF10)].plain == key::kF10);
static_assert(kExtendedCodes[static_cast<int>(Extended::kF10)].alt == key::kAltF1 - 9);

// Alt wins over Ctrl, Ctrl over Shift, as the PC keyboard reports them.
int ExtendedCode(Extended extended, int modifiers) {
  const ExtendedCodes& codes = kExtendedCodes[static_cast<int>(extended)];
  if (modifiers & kAlt) {
    return codes.alt;
  }
  if (modifiers & kCtrl) {
    return codes.ctrl;
  }
  if (modifiers & kShift) {
    return codes.shift;
  }
  return codes.plain;
}

constexpr Extended kNoKey = Extended::kCount;

// The keys of "ESC [ n ~" (also of the rxvt forms ending in ^, $ and @) by n.
constexpr std::array<Extended, 25> kTildeKeys = [] {
  using enum Extended;
  return std::array<Extended, 25>{kNoKey, kHome,  kIns, kDel, kEnd,   kPgUp, kPgDn, kHome,  kEnd,
                                  kNoKey, kNoKey, kF1,  kF2,  kF3,    kF4,   kF5,   kNoKey, kF6,
                                  kF7,    kF8,    kF9,  kF10, kNoKey, kF11,  kF12};
}();
static_assert(kTildeKeys[21] == Extended::kF10 && kTildeKeys[24] == Extended::kF12);

Extended TildeKey(int number) {
  return number >= 0 && number < static_cast<int>(kTildeKeys.size()) ? kTildeKeys[number] : kNoKey;
}

struct LetterKeyEntry {
  char final_byte;
  Extended extended;
};

// The keys of the letter final bytes of CSI and SS3 sequences.
constexpr std::array<LetterKeyEntry, 11> kLetterKeys = {{
    {'A', Extended::kUp},
    {'B', Extended::kDown},
    {'C', Extended::kRight},
    {'D', Extended::kLeft},
    {'H', Extended::kHome},
    {'F', Extended::kEnd},
    {'P', Extended::kF1},
    {'Q', Extended::kF2},
    {'R', Extended::kF3},
    {'S', Extended::kF4},
    {'Z', Extended::kShiftTab},
}};

Extended LetterKey(unsigned char final_byte) {
  for (const LetterKeyEntry& entry : kLetterKeys) {
    if (entry.final_byte == static_cast<char>(final_byte)) {
      return entry.extended;
    }
  }
  return kNoKey;
}

// The arrows of rxvt's ESC [ a..d (with Shift) and ESC O a..d (with Ctrl).
Extended LowercaseArrow(unsigned char final_byte) {
  switch (final_byte) {
    case 'a':
      return Extended::kUp;
    case 'b':
      return Extended::kDown;
    case 'c':
      return Extended::kRight;
    case 'd':
      return Extended::kLeft;
    default:
      return kNoKey;
  }
}

// The outcome of parsing one escape sequence that starts with ESC [ or ESC O.
struct Sequence {
  KeyDecodeResult::Status status = KeyDecodeResult::kNeedMore;
  std::size_t consumed_bytes = 0;
  Extended extended = Extended::kF1;
  int modifiers = 0;
};

Sequence Rejected(std::size_t consumed_bytes) {
  return {KeyDecodeResult::kRejected, consumed_bytes};
}

Sequence Accepted(std::size_t consumed_bytes, Extended extended, int modifiers) {
  return {KeyDecodeResult::kAccepted, consumed_bytes, extended, modifiers};
}

bool IsDigit(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}
bool IsFinal(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// xterm's modifier parameter (1 + bits); 0 or 1 mean none.
int ModifierBits(int parameter) {
  return parameter > 1 ? parameter - 1 : 0;
}

// Pre: bytes starts with ESC O. SS3: ESC O [digits] final.
Sequence ParseSs3(std::string_view bytes) {
  std::size_t i = 2;
  int parameter = 0;
  while (i < bytes.size() && IsDigit(bytes[i]) && i < kMaxSequenceBytes) {
    parameter = parameter * 10 + (bytes[i] - '0');
    ++i;
  }
  if (i >= bytes.size()) {
    return {};
  }
  const auto final_byte = static_cast<unsigned char>(bytes[i]);
  if (!IsFinal(final_byte)) {
    return Rejected(i);
  }
  // rxvt sends Ctrl with the arrows as ESC O a..d.
  if (const Extended arrow = LowercaseArrow(final_byte); arrow != kNoKey) {
    return Accepted(i + 1, arrow, kCtrl);
  }
  const Extended extended = LetterKey(final_byte);
  if (extended != kNoKey && extended != Extended::kShiftTab) {
    return Accepted(i + 1, extended, ModifierBits(parameter));
  }
  return Rejected(i + 1);
}

// Pre: bytes starts with ESC [. CSI: ESC [ parameters intermediates final, and the Linux
// console's ESC [ [ A..E for F1-F5.
Sequence ParseCsi(std::string_view bytes) {
  if (bytes.size() < 3) {
    return {};
  }
  if (bytes[2] == '[') {
    if (bytes.size() < 4) {
      return {};
    }
    const char letter = bytes[3];
    if (letter >= 'A' && letter <= 'E') {
      return Accepted(4, static_cast<Extended>(static_cast<int>(Extended::kF1) + letter - 'A'), 0);
    }
    return IsFinal(static_cast<unsigned char>(letter)) ? Rejected(4) : Rejected(3);
  }
  std::size_t i = 2;
  bool plain_parameters = true;  // only digits and ';'
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) {
    if (!IsDigit(bytes[i]) && bytes[i] != ';') {
      plain_parameters = false;
    }
    ++i;
  }
  const std::size_t parameters_end = i;
  // rxvt ends Shift+key sequences with '$', an intermediate byte elsewhere.
  const bool rxvt_shift = i < bytes.size() && bytes[i] == '$' && plain_parameters;
  if (!rxvt_shift) {
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) {
      ++i;
    }
  }
  if (i >= kMaxSequenceBytes) {
    return Rejected(i);
  }
  if (i >= bytes.size()) {
    return {};
  }
  const auto final_byte = static_cast<unsigned char>(bytes[i]);
  if (!rxvt_shift && !IsFinal(final_byte)) {
    return Rejected(i);
  }
  const std::size_t consumed = i + 1;
  if (!plain_parameters || (i != parameters_end && !rxvt_shift)) {
    return Rejected(consumed);
  }

  // Parameters: number ; modifier.
  int numbers[2] = {0, 0};
  int count = 0;
  for (std::size_t j = 2; j < parameters_end; ++j) {
    if (bytes[j] == ';') {
      if (++count > 1) {
        return Rejected(consumed);
      }
    } else if (numbers[count] < 1000) {
      numbers[count] = numbers[count] * 10 + (bytes[j] - '0');
    }
  }
  const int modifiers = ModifierBits(numbers[1]);
  if (final_byte == '~') {
    const Extended extended = TildeKey(numbers[0]);
    return extended != kNoKey ? Accepted(consumed, extended, modifiers) : Rejected(consumed);
  }
  // rxvt: ESC [ n ^ is Ctrl, $ Shift, @ Ctrl+Shift with the key of ESC [ n ~.
  if (final_byte == '^' || final_byte == '$' || final_byte == '@') {
    const int rxvt_modifiers = final_byte == '^'   ? kCtrl
                               : final_byte == '$' ? kShift
                                                   : kCtrl | kShift;
    const Extended extended = count == 0 ? TildeKey(numbers[0]) : kNoKey;
    return extended != kNoKey ? Accepted(consumed, extended, rxvt_modifiers) : Rejected(consumed);
  }
  // rxvt sends Shift with the arrows as ESC [ a..d.
  if (const Extended arrow = LowercaseArrow(final_byte); arrow != kNoKey) {
    return Accepted(consumed, arrow, kShift);
  }
  const Extended extended = numbers[0] <= 1 ? LetterKey(final_byte) : kNoKey;
  return extended != kNoKey ? Accepted(consumed, extended, modifiers) : Rejected(consumed);
}

// Pre: bytes starts with ESC [ or ESC O.
Sequence ParseSequence(std::string_view bytes) {
  return bytes[1] == 'O' ? ParseSs3(bytes) : ParseCsi(bytes);
}

KeyDecodeResult Accept(int code, std::size_t consumed_bytes) {
  return {KeyDecodeResult::kAccepted, code, consumed_bytes};
}

KeyDecodeResult Reject(std::size_t consumed_bytes) {
  return {KeyDecodeResult::kRejected, 0, consumed_bytes};
}

KeyDecodeResult NeedMore() {
  return {};
}

// Alt with a printable character: letters, digits, '-' and '='.
int AltCharacter(char character) {
  if (character >= '1' && character <= '9') {
    return key::kAlt1 - (character - '1');
  }
  if (character == '0') {
    return key::kAlt0;
  }
  if (character == '-') {
    return key::kAltMinus;
  }
  if (character == '=') {
    return key::kAltEquals;
  }
  return key::AltLetter(character);
}

bool StartsSequence(char byte) {
  return byte == '[' || byte == 'O';
}

// Pre: bytes starts with ESC.
KeyDecodeResult DecodeEscape(std::string_view bytes, bool more_bytes_may_follow) {
  if (bytes.size() == 1) {
    return more_bytes_may_follow ? NeedMore() : Accept(key::kEsc, 1);
  }
  const char second = bytes[1];
  if (StartsSequence(second)) {
    const Sequence sequence = ParseSequence(bytes);
    switch (sequence.status) {
      case KeyDecodeResult::kAccepted:
        return Accept(ExtendedCode(sequence.extended, sequence.modifiers), sequence.consumed_bytes);
      case KeyDecodeResult::kRejected:
        return Reject(sequence.consumed_bytes);
      case KeyDecodeResult::kNeedMore:
        if (more_bytes_may_follow) {
          return NeedMore();
        }
        // Nothing completes the prefix: a bare "ESC O" was Alt+O; a half sequence is dropped.
        if (bytes.size() == 2 && second == 'O') {
          return Accept(key::AltLetter('O'), 2);
        }
        return Reject(bytes.size());
    }
  }
  if (second == static_cast<char>(kEscByte)) {
    // ESC followed by a sequence is Alt with that key; otherwise the first ESC is Esc.
    if (bytes.size() == 2) {
      return more_bytes_may_follow ? NeedMore() : Accept(key::kEsc, 1);
    }
    if (!StartsSequence(bytes[2])) {
      return Accept(key::kEsc, 1);
    }
    const Sequence sequence = ParseSequence(bytes.substr(1));
    switch (sequence.status) {
      case KeyDecodeResult::kAccepted:
        return Accept(ExtendedCode(sequence.extended, sequence.modifiers | kAlt),
                      sequence.consumed_bytes + 1);
      case KeyDecodeResult::kRejected:
        return Reject(sequence.consumed_bytes + 1);
      case KeyDecodeResult::kNeedMore:
        return more_bytes_may_follow ? NeedMore() : Accept(key::kEsc, 1);
    }
  }
  const auto byte = static_cast<unsigned char>(second);
  if (byte >= 0x20 && byte < 0x7F) {
    const int code = AltCharacter(second);
    return code != 0 ? Accept(code, 2) : Reject(2);
  }
  // ESC before a control or non-ASCII byte: Esc, then that key.
  return Accept(key::kEsc, 1);
}

// Pre: bytes starts with a byte >= 0x80. A UTF-8 character with a CP437 code above 127.
KeyDecodeResult DecodeUtf8(std::string_view bytes, bool more_bytes_may_follow) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t character = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, character = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, character = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, character = lead & 0x07, minimum = 0x10000;
  } else {
    return Reject(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) {
      return more_bytes_may_follow ? NeedMore() : Reject(bytes.size());
    }
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if ((byte & 0xC0) != 0x80) {
      return Reject(i);
    }
    character = (character << 6) | (byte & 0x3F);
  }
  if (character < minimum || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
    return Reject(length);
  }
  const int code = UnicodeToCp437(character);
  return code >= 128 ? Accept(code, length) : Reject(length);
}

}  // namespace

KeyDecodeResult DecodeKey(std::string_view bytes, bool more_bytes_may_follow) {
  if (bytes.empty()) {
    return NeedMore();
  }
  const auto byte = static_cast<unsigned char>(bytes[0]);
  if (byte == kEscByte) {
    return DecodeEscape(bytes, more_bytes_may_follow);
  }
  if (byte >= 0x80) {
    return DecodeUtf8(bytes, more_bytes_may_follow);
  }
  switch (byte) {
    case 0x00:
      return Reject(1);  // Ctrl+Space has no PC code
    case 0x7F:
      return Accept(key::kBackspace, 1);
    case '\n':
      return Accept(key::kEnter, 1);
    default:
      return Accept(byte, 1);
  }
}

}  // namespace brmk
