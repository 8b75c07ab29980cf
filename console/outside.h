#pragma once
// Running an outside program with the terminal handed over: the screen is left (curses off),
// the program runs, and the terminal and the screen contents are taken back.

#include <string>
#include <string_view>
#include <vector>

namespace brmk {

// Runs argv and waits (see common/process.h); returns its error number. A `greeting` is written
// to standard output, where the program writes too, once the terminal is handed over (the
// screen the program starts on is the terminal's own, not this program's).
[[nodiscard]] int RunOutside(const std::vector<std::string>& argv, int& exit_status,
                             std::string_view greeting = {});
// Runs a batch file through the command interpreter with the terminal handed over.
[[nodiscard]] int RunBatchOutside(const std::string& host_batch_path,
                                  const std::vector<std::string>& args, int& exit_status);

}  // namespace brmk
