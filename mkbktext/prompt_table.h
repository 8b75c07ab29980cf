#pragma once
// The built-in table of the 614 prompt-text records: for each record its maximum length, its
// justification, whether the editor hides it, and its default text. A run copies the maximum
// lengths into a PromptTable, because appending hidden records changes them for that run.

#include <array>
#include <cstddef>
#include <string_view>

namespace brmk::mkbktext {

inline constexpr int kPromptRecordCount = 614;
inline constexpr std::size_t kPromptRecordBytes = 80;

struct PromptDefault {
  int max_length_chars;   // 10 to 80
  char justify;           // 'L' stored as typed, 'R' right-aligned within the maximum length
  bool hidden;            // never shown, searched or landed on by the editor
  std::string_view text;  // code page 437 bytes, no trailing blanks
};

// The built-in row of a record. Pre: 1 <= record_number <= 614.
const PromptDefault& BuiltInPrompt(int record_number);

inline bool IsHidden(int record_number) {
  return BuiltInPrompt(record_number).hidden;
}
inline bool IsRightJustified(int record_number) {
  return BuiltInPrompt(record_number).justify == 'R';
}
inline std::string_view DefaultText(int record_number) {
  return BuiltInPrompt(record_number).text;
}

// The maximum lengths in force for one run, starting from the built-in ones.
class PromptTable {
 public:
  PromptTable();
  // Pre: 1 <= record_number <= 614.
  int MaxLength(int record_number) const { return max_length_chars_[record_number - 1]; }
  void SetMaxLength(int record_number, int max_length_chars) {
    max_length_chars_[record_number - 1] = max_length_chars;
  }

 private:
  std::array<int, kPromptRecordCount> max_length_chars_;
};

}  // namespace brmk::mkbktext
