#pragma once
// Running an outside program with the terminal handed over: the screen is left (curses off),
// the program runs, and the terminal and the screen contents are taken back.

#include <string>
#include <vector>

namespace brmk {

// Runs argv and waits (see common/process.h); returns its error number.
[[nodiscard]] int RunOutside(const std::vector<std::string>& argv, int& exit_status);
// Runs a batch file through the command interpreter with the terminal handed over.
[[nodiscard]] int RunBatchOutside(const std::string& host_batch_path,
                                  const std::vector<std::string>& args, int& exit_status);

}  // namespace brmk
