#pragma once
// The one-key yes/no question with its default answer. Esc always answers No; a question whose
// Yes destroys, rewrites or creates data goes ahead only on Y, or on Enter when its default is
// Y.

#include <string_view>

namespace brmk {

struct YesNoQuestion {
  bool default_yes = true;  // the letter shown, and the answer Enter gives
  // Yes destroys, rewrites or creates data: every key but Y and Enter answers No. At any other
  // question a key that is neither Y, N nor Esc takes the default.
  bool strict = false;
};

// The answer that `key` gives (letters in either case).
bool AnswersYes(const YesNoQuestion& question, int key);

// The question on the screen: its text, then its default letter at `answer_column` with the
// visible cursor on it (shaped by the two scan lines).
struct YesNoPrompt {
  YesNoQuestion question;
  std::string_view text;
  int row = 1, column = 1, attribute = 0x07;
  int answer_column = 1, answer_attribute = 0x07;
  int cursor_first_scan_line = 6, cursor_last_scan_line = 7;
};

struct YesNoReply {
  bool yes = false;
  int key = 0;  // the key that answered, as read (a caller may give Esc a meaning of its own)
};

// Shows the prompt and reads one key.
YesNoReply AskYesNo(const YesNoPrompt& prompt);

}  // namespace brmk
