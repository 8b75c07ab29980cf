#pragma once
// Outside programs that the SysOp names in the settings (the archive utility, the GIF viewer):
// the configured text split into words, its first word found as a program, and the file's path
// after the words; run as an argument vector, never through a shell, with the terminal handed
// over.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brmk::bkfiler {

// The argument vector of the configured command for the file at `host_path`: the words of
// `configured`, the first found as a DOS path or a host path of an existing file, or by name on
// PATH; then the path. Nothing when the text is empty or its program does not exist.
std::optional<std::vector<std::string>> ConfiguredCommand(std::string_view configured,
                                                          const std::string& host_path);

// Runs a command as the view does: the screen saved, cleared in 07, the cursor hidden, the
// command run on the terminal handed over, then an empty line, row 25 cleared and the
// "Press a Key" prompt; the screen comes back.
void RunCommandAndPause(const std::vector<std::string>& argv);

}  // namespace brmk::bkfiler
