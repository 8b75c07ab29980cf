#pragma once
// The command line: the whole DOS command tail as one text, and the option string of batch
// mode with its keywords.

#include <cstddef>
#include <string>
#include <string_view>

namespace brmk::brmksm {

struct CommandLine {
  std::string start_directory;  // empty: the current directory
  std::string option_string;    // the tail, in batch mode
  bool batch_mode = false;
  bool editors_only = false;
};

// Classifies a tail after skipping leading blanks and tabs and upper-casing it: empty (or
// starting with NUL) is interactive, "E" is editors-only, a leading "/" is an option string,
// anything else the start directory, with one trailing "\" removed.
CommandLine ClassifyCommandLine(std::string_view tail);

// Hands out the tokens of an option string one at a time. Blanks, tabs and NULs before a
// token are skipped; a token ends at the next "/" or at the end of the text. The text in front
// of the first "/" is the first token, and past the end every token is empty.
class OptionTokens {
 public:
  explicit OptionTokens(std::string_view options) : options_(options) {}
  std::string Next();

 private:
  std::string options_;
  std::size_t position_ = 0;
};

enum class BatchKeyword { kNone, kPack, kIndex, kSort };

struct BatchCommand {
  BatchKeyword keyword = BatchKeyword::kNone;
  int sort_key = 0;    // "SORT": the integer value from the token's 5th character on
  int order_flag = 0;  // "SORT": the integer value from its 7th character on; 0 ascending
};

inline constexpr int kFirstSortKey = 1;
inline constexpr int kLastSortKey = 10;

// The keyword of a token, by its first four characters ("INDE" stands for "INDEX").
BatchCommand ParseBatchToken(std::string_view token);

}  // namespace brmk::brmksm
