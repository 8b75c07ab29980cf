/*
 * Cuts the SIG number out of the command tail, then looks for a batch switch in what remains.
 */
#include "bkfiler/start/command_line.h"

#include <algorithm>

#include "common/text.h"

namespace brmk::bkfiler {

FilerCommandLine ParseCommandLine(std::string_view command_tail) {
  FilerCommandLine command_line;
  command_line.tail = ToUpperAscii(command_tail);
  std::string& tail = command_line.tail;
  command_line.tail_as_typed = std::string(command_tail);
  constexpr std::string_view kSigKeyword = "SIG:";
  if (const std::size_t at = tail.find(kSigKeyword); at != std::string::npos) {
    const std::size_t number_at = at + kSigKeyword.size();
    command_line.sig_number = IntegerValue(std::string_view(tail).substr(number_at));
    // The search begins one character past the colon's successor, so a blank directly after the
    // colon does not end the number: "SIG: 12 /SORT 3" leaves "/SORT 3".
    const std::size_t blank = tail.find(' ', std::min(number_at + 1, tail.size()));
    tail = blank == std::string::npos ? "" : tail.substr(blank + 1);
    // `blank` was found in the upper-cased text but fits here too, since ASCII upper-casing keeps
    // every position.
    command_line.tail_as_typed =
        blank == std::string::npos ? "" : command_line.tail_as_typed.substr(blank + 1);
  }
  command_line.list = tail.find("/LIST") != std::string::npos;
  command_line.sort = !command_line.list && tail.find("/SORT") != std::string::npos;
  return command_line;
}

}  // namespace brmk::bkfiler
