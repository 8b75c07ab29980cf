#pragma once
// The command line: "SIG:" and a number chooses the SIG; "/LIST" writes the file list;
// "/SORT" sorts DIR files in batch. The tail is upper-cased first, so "sig:12 /sort 3" counts.

#include <string>
#include <string_view>

namespace brmk::bkfiler {

struct FilerCommandLine {
  int sig_number = 0;
  // Upper-cased; when it held "SIG:", only the text after the first blank that follows the
  // number (empty when none follows).
  std::string tail;
  // The same part of the command tail in the case it was typed in (for a host path).
  std::string tail_as_typed;
  bool list = false;  // "/LIST" in the tail
  bool sort = false;  // "/SORT" in the tail, and no "/LIST"
};

FilerCommandLine ParseCommandLine(std::string_view command_tail);

}  // namespace brmk::bkfiler
