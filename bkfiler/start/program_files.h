#pragma once
// Where the program keeps its own files, BKFILER.CFG and BKFILER.LOG: beside its executable, or,
// since an installed program's directory is not writable, in $XDG_CONFIG_HOME/brmk (by default
// ~/.config/brmk). A file is looked for in that order and written where it was found; one that
// does not exist yet is written beside the executable when that directory is writable, else
// in the configuration directory. Paths here are host paths.

#include <functional>
#include <string>
#include <string_view>

#include "common/errors.h"

namespace brmk::bkfiler {

inline constexpr std::string_view kSettingsFileName = "BKFILER.CFG";
inline constexpr std::string_view kLogFileName = "BKFILER.LOG";

// The host directory of the running executable, with a trailing "/" ("" when unknown).
std::string ExecutableDirectory();
// $XDG_CONFIG_HOME/brmk/, or $HOME/.config/brmk/ ("" when neither variable is set).
std::string ConfigurationDirectory();

// The program file `name` that exists, beside the executable first; "" when there is none.
std::string ProgramFileToRead(std::string_view name);
// Where the program file `name` is written (the configuration directory is created when it is
// chosen); "" when no place is left.
std::string ProgramFileToWrite(std::string_view name);

// Runs `work` in the directory of the host file `host_file`, with the file's name as the path to
// give the file routines there, and changes back to the directory current before. The file
// routines take DOS paths, which reach only the mapped drives; the program's own files may lie
// anywhere on the host. Returns what `work` returns, or the error of changing the directory.
DosError InDirectoryOf(const std::string& host_file,
                       const std::function<DosError(std::string_view name)>& work);

}  // namespace brmk::bkfiler
