// Key scripts of the headless console: text with {Name} steps, and back.
#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "console/cp437.h"
#include "console/headless_backend.h"
#include "console/keys.h"

namespace brmk {
namespace {

struct NamedKey {
  std::string_view name;  // lower case
  int code;
};

// The named keys of a script, besides {S-Fn}, {C-Fn}, {A-Fn}, {A-x} and {C-x}.
constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"enter", key::kEnter},     {"esc", key::kEsc},           {"tab", key::kTab},
    {"s-tab", key::kShiftTab},  {"bs", key::kBackspace},      {"space", key::kSpace},
    {"up", key::kUp},           {"down", key::kDown},         {"left", key::kLeft},
    {"right", key::kRight},     {"home", key::kHome},         {"end", key::kEnd},
    {"pgup", key::kPgUp},       {"pgdn", key::kPgDn},         {"ins", key::kIns},
    {"del", key::kDel},         {"f11", key::kF11},           {"f12", key::kF12},
    {"c-left", key::kCtrlLeft}, {"c-right", key::kCtrlRight}, {"c-home", key::kCtrlHome},
    {"c-end", key::kCtrlEnd},   {"c-pgup", key::kCtrlPgUp},   {"c-pgdn", key::kCtrlPgDn},
    {"c-up", key::kCtrlUp},     {"c-down", key::kCtrlDown},
}};
static_assert(kNamedKeys.size() == 26);

// Lowers ASCII letters only and leaves other bytes alone, so the result does not depend on the
// locale.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

// The number of a whole text, or false.
bool ParseNumber(std::string_view text, int& value) {
  if (text.empty()) {
    return false;
  }
  // from_chars takes a minus sign but no plus or leading space, and reports overflow in ec. The
  // ptr check makes trailing text such as "5x" fail.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The step of a {name}, or false for an unknown name.
bool StepOfName(std::string_view name, ScriptStep& step) {
  // Lowering first makes {Enter} and {ENTER} the same step. The tests below run from exact names
  // to patterns, and step is written only on success.
  const std::string lower = Lower(name);
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == lower) {
      step = {ScriptStep::kKey, named.code};
      return true;
    }
  }
  if (lower == "dump") {
    step = {ScriptStep::kDump, 0};
    return true;
  }
  int n = 0;
  if (lower.starts_with("wait ") && ParseNumber(lower.substr(5), n) && n >= 0) {
    step = {ScriptStep::kWait, n};
    return true;
  }
  // Zero is left out because it means no key. Positive numbers are character codes and negative
  // ones extended keys, so {key -59} is F1.
  if (lower.starts_with("key ") && ParseNumber(lower.substr(4), n) && n != 0 && n >= -255 &&
      n <= 255) {
    step = {ScriptStep::kKey, n};
    return true;
  }
  // F1..F10 and their Shift, Ctrl and Alt forms.
  struct Prefix {
    std::string_view text;
    int (*code)(int);
  };
  constexpr std::array<Prefix, 4> kFunctionPrefixes = {{{"f", key::FunctionKey},
                                                        {"s-f", key::ShiftFunctionKey},
                                                        {"c-f", key::CtrlFunctionKey},
                                                        {"a-f", key::AltFunctionKey}}};
  // {S-F5} gives -(84 + 5 - 1) = -88. {C-F} matches the text "c-f" but has no number, so it falls
  // through to the letter case below. F11 and F12 have to come from the table, since 11 and 12 are
  // out of range here.
  for (const Prefix& prefix : kFunctionPrefixes) {
    if (lower.starts_with(prefix.text) && ParseNumber(lower.substr(prefix.text.size()), n) &&
        n >= 1 && n <= 10) {
      step = {ScriptStep::kKey, prefix.code(n)};
      return true;
    }
  }
  if (lower.size() == 3 && lower[1] == '-' && lower[2] >= 'a' && lower[2] <= 'z') {
    if (lower[0] == 'a') {
      step = {ScriptStep::kKey, key::AltLetter(lower[2])};
      return true;
    }
    if (lower[0] == 'c') {
      // Ctrl with a letter is its place in the alphabet: {C-C} is 3 and {C-Z} is 26.
      step = {ScriptStep::kKey, lower[2] - 'a' + 1};
      return true;
    }
  }
  return false;
}

}  // namespace

// A failure returns no steps at all, not even those already parsed. An empty script also returns
// none, so a caller tells the two apart by error, which is cleared on entry and filled only on
// failure.
std::vector<ScriptStep> ParseKeyScript(std::string_view script, std::string* error) {
  std::vector<ScriptStep> steps;
  auto fail = [&](const std::string& message) {
    if (error != nullptr) {
      *error = message;
    }
    return std::vector<ScriptStep>{};
  };
  if (error != nullptr) {
    error->clear();
  }
  std::size_t pos = 0;
  while (pos < script.size()) {
    // Must come before the general brace case, which would take "{" as the name and reject it.
    if (script.substr(pos).starts_with("{{}")) {
      steps.push_back({ScriptStep::kKey, '{'});
      pos += 3;
      continue;
    }
    if (script[pos] == '{') {
      const std::size_t close = script.find('}', pos);
      if (close == std::string_view::npos) {
        return fail("unclosed \"{\" at offset " + std::to_string(pos));
      }
      const std::string_view name = script.substr(pos + 1, close - pos - 1);
      ScriptStep step;
      if (!StepOfName(name, step)) {
        return fail("unknown key {" + std::string(name) + "}");
      }
      steps.push_back(step);
      pos = close + 1;
      continue;
    }
    const std::size_t start = pos;
    char32_t character = 0;
    // NextUtf8 moves pos past the character; start keeps its first byte for the raw value and the
    // message.
    NextUtf8(script, pos, character);
    int code = 0;
    if (character == kInvalidUtf8) {
      // Without the unsigned cast, a byte such as 0xE9 could become -23, the code of Alt+I,
      // instead of 233.
      code = static_cast<std::uint8_t>(script[start]);  // a raw byte stands for itself
    } else if (character < 0x80) {
      code = static_cast<int>(character);
    } else {
      code = UnicodeToCp437(character);
      if (code < 0) {
        return fail("no CP437 code for \"" + std::string(script.substr(start, pos - start)) + "\"");
      }
    }
    if (code == 0) {
      return fail("a NUL is no key; use {key -N} for an extended key");
    }
    steps.push_back({ScriptStep::kKey, code});
  }
  return steps;
}

// Key names are not restored: {F1} is parsed to -59 and written as {key -59}, which ParseKeyScript
// reads as the same key. Control characters and codes above 126 take this form too.
std::string FormatKeyScript(const std::vector<ScriptStep>& steps) {
  std::string text;
  for (const ScriptStep& step : steps) {
    switch (step.kind) {
      case ScriptStep::kKey:
        // The brace is 123, inside the printable range, so it needs its test first.
        if (step.value == '{') {
          text += "{{}";
        } else if (step.value >= 32 && step.value <= 126) {
          text += static_cast<char>(step.value);
        } else {
          text += "{key " + std::to_string(step.value) + "}";
        }
        break;
      case ScriptStep::kWait:
        text += "{wait " + std::to_string(step.value) + "}";
        break;
      case ScriptStep::kDump:
        text += "{dump}";
        break;
    }
  }
  return text;
}

}  // namespace brmk
