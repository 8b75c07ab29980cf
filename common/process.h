#pragma once
// Running outside programs. Commands are argument vectors, never one text through a shell.
// The caller hands the terminal over (console/outside.h) around a run.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

namespace brmk {

// The command interpreter: COMSPEC when set, else SHELL, else /bin/sh.
std::string CommandInterpreter();

// Runs the program (found on PATH when argv[0] has no "/") and waits for it. Returns an error
// number (53 when the program cannot be started); `exit_status` gets its exit status, or 128 +
// the signal that ended it (-1 when it did not run). While it runs, Ctrl-C and Ctrl-\ reach
// only the program, not the caller.
[[nodiscard]] DosError RunAndWait(const std::vector<std::string>& argv, int& exit_status);

// Starts the program without waiting. `stdin_fd` >= 0 becomes its standard input; `quiet`
// sends its standard output and error to /dev/null. 0, or 53 when it cannot be started.
[[nodiscard]] DosError StartProgram(const std::vector<std::string>& argv, int stdin_fd, bool quiet,
                                    pid_t& pid);
// Waits for a started program: its exit status, or 128 + the signal that ended it.
int WaitForProgram(pid_t pid);

// Runs the program with no standard input (/dev/null) and its standard error discarded, and
// collects its standard output, at most `max_output_bytes` of it (the rest is read and
// dropped, so the program never blocks on a full pipe). Returns an error number as
// RunAndWait; `exit_status` as there.
[[nodiscard]] DosError RunAndCapture(const std::vector<std::string>& argv,
                                     std::size_t max_output_bytes, std::string& output,
                                     int& exit_status);

// Finds a batch file by name in a DOS directory, case-insensitively; the host path or "".
std::string FindBatchFile(std::string_view dos_directory, std::string_view file_name);
// Runs <interpreter> <batch file> <args...> and waits for it.
[[nodiscard]] DosError RunBatchFile(const std::string& host_batch_path,
                                    const std::vector<std::string>& args, int& exit_status);

}  // namespace brmk
