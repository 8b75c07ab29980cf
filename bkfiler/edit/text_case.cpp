#include "bkfiler/edit/text_case.h"

#include <algorithm>

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kCapitalsLookedAt = 30;

bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsSmall(char c) {
  return c >= 'a' && c <= 'z';
}

}  // namespace

std::string ProperCase(std::string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsSmall(text[i]) && (i == 0 || text[i - 1] == ' ')) {
      text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
  }
  return text;
}

std::string ToggledCase(std::string text) {
  const auto looked_at =
      text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), kCapitalsLookedAt));
  const bool lower = std::any_of(text.begin(), looked_at, IsCapital);
  for (char& c : text) {
    if (lower && IsCapital(c)) {
      c = static_cast<char>(c - 'A' + 'a');
    } else if (!lower && IsSmall(c)) {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return text;
}

}  // namespace brmk::bkfiler
