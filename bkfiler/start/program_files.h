#pragma once
// Where the program keeps its own files, BKFILER.CFG and BKFILER.LOG: beside its executable, or,
// since an installed program's directory is not writable, in $XDG_CONFIG_HOME/brmk (by default
// ~/.config/brmk). A file is looked for in that order and written where it was found; one that
// does not exist yet is written beside the executable when that directory is writable, else
// in the configuration directory. Paths here are host paths.

#include <string>
#include <string_view>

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

}  // namespace brmk::bkfiler
