// The type-ahead queue and the key reader, the tick waits and the tones.
#include <deque>

#include "common/clock.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/console_internal.h"

namespace brmk {
namespace {

// The BIOS type-ahead buffer holds 15 keystrokes.
constexpr std::size_t kTypeAheadKeystrokes = 15;

std::deque<int> type_ahead;

// The key codes of keystroke bytes: a byte is its character code, and 0 followed by a byte is
// the extended key of that scan code. A lone 0 at the end is no keystroke.
std::vector<int> KeysOfKeystrokes(std::string_view keystrokes) {
  std::vector<int> keys;
  for (std::size_t i = 0; i < keystrokes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(keystrokes[i]);
    if (byte != 0) {
      keys.push_back(byte);
    } else if (i + 1 < keystrokes.size()) {
      keys.push_back(-static_cast<std::uint8_t>(keystrokes[++i]));
    }
  }
  return keys;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

}  // namespace

void ResetKeyboardState() {
  type_ahead.clear();
}

void SetTypeAheadQueue(const std::vector<int>& keys) {
  type_ahead.clear();
  for (int key : keys) {
    if (type_ahead.size() == kTypeAheadKeystrokes) {
      break;
    }
    if (key != 0) {
      type_ahead.push_back(key);
    }
  }
}

std::string EncodeTypeAhead(const std::vector<int>& keys) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  auto put = [&](int byte) {
    // The environment cannot hold a NUL, and "%" introduces an escape; control characters and
    // bytes above 126 are escaped as well so that the variable stays readable.
    if (byte < 32 || byte > 126 || byte == '%') {
      text += '%';
      text += kHex[(byte >> 4) & 15];
      text += kHex[byte & 15];
    } else {
      text += static_cast<char>(byte);
    }
  };
  for (int key : keys) {
    if (key < 0) {
      put(0);
    }
    put((key < 0 ? -key : key) & 0xFF);
  }
  return text;
}

std::vector<int> DecodeTypeAhead(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
        HexDigit(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return KeysOfKeystrokes(bytes);
}

int GetKey() {
  if (!type_ahead.empty()) {
    const int key = type_ahead.front();
    type_ahead.pop_front();
    return key;
  }
  // What the program drew is shown before it looks for a key, at most once a tick.
  PresentAtMostOncePerTick();
  return Backend().PollKey();
}

int WaitKey() {
  for (;;) {
    const int key = GetKey();
    if (key != 0) {
      return key;
    }
    Present();
    Backend().WaitForInput(kUntilInput);
  }
}

void FlushKeys() {
  while (GetKey() != 0) {
  }
}

void GiveUpSlice() {
  WaitForInputTicks(1);
}

void WaitForInputTicks(int max_ticks) {
  Present();
  Backend().WaitForInput(max_ticks);
}

void WaitTicks(int ticks) {
  Present();
  if (ticks > 0) {
    Clock().SleepTicks(ticks);
  }
}

void Tone(int frequency_hz, int duration_ticks) {
  Present();
  Backend().Tone(frequency_hz, duration_ticks);
}

void ErrorTone() {
  Tone(300, 3);
  Tone(200, 3);
  Tone(100, 2);
  Tone(60, 3);
}

void StuffKeys(std::string_view keystrokes) {
  SetTypeAheadQueue(KeysOfKeystrokes(keystrokes));
}

std::vector<int> TypeAheadQueue() {
  return {type_ahead.begin(), type_ahead.end()};
}

}  // namespace brmk
