#include "brmksm/program/startup.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "brmksm/bbs/sig_data.h"
#include "brmksm/help/help_files.h"
#include "brmksm/maintenance/unfinished_rewrite.h"
#include "brmksm/program/command_line.h"
#include "brmksm/program/fatal_message.h"
#include "brmksm/program/program_state.h"
#include "common/dos_path.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/srconfig.h"
#include "common/text_file.h"
#include "console/console.h"

namespace brmk::brmksm {

namespace {

// The host directory of the running executable, with a trailing "/".
std::string ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return "";
  }
  return executable.parent_path().string() + "/";
}

Flow ConfigurationFailure(const SrconfigResult& result) {
  switch (result.status) {
    case SrconfigStatus::kTooShort:
      return EndWithMessage({"The configuration file " + result.file,
                             "ends before line 222.  Run BRMKCFG to complete it."});
    case SrconfigStatus::kSigListMissing:
      return EndWithMessage(
          {"The SIG list file named on line 216 of SRCONFIG,", result.file + ", cannot be found."},
          result.file);
    default:
      return EndWithMessage({"Unable to read the configuration file " + result.file + "."},
                            result.file);
  }
}

// BRMKSM.CFG in the BBS home directory: line 1 the text editor, line 2 the graphics editor.
void ReadEditorPaths(ProgramState& state) {
  constexpr char kEditorsFile[] = "BRMKSM.CFG";
  if (!FileExists(kEditorsFile)) {
    return;
  }
  std::vector<std::string> lines;
  // A file that cannot be read leaves the paths empty, as a missing one does.
  static_cast<void>(ReadTextFileLines(kEditorsFile, lines));
  state.text_editor_path = lines.size() > 0 ? lines[0] : "";
  state.graphics_editor_path = lines.size() > 1 ? lines[1] : "";
}

}  // namespace

Flow StartUp(std::string_view command_tail) {
  ProgramState& state = Program();
  const CommandLine command_line = ClassifyCommandLine(command_tail);
  state.start_directory = command_line.start_directory;
  state.option_string = command_line.option_string;
  state.batch_mode = command_line.batch_mode;
  state.editors_only = command_line.editors_only;

  if (!FileExists("SRCONFIG")) {
    return EndWithMessage({"You MUST start BRMKSM from a NODE directory.  Each NODE directory",
                           "contains a file named SRCONFIG."},
                          "SRCONFIG");
  }
  if (state.start_directory.empty()) {
    state.start_directory = CurrentDosDirectory();
    if (!state.start_directory.empty() && state.start_directory.back() == '\\') {
      state.start_directory.pop_back();
    }
  }
  state.program_directory = ExecutableDirectory();
  state.help = LoadHelpFiles(state.program_directory);

  if (const SrconfigResult result =
          ReadMaintenanceConfig(state.start_directory + "\\srconfig", state.config);
      result.status != SrconfigStatus::kOk) {
    return ConfigurationFailure(result);
  }
  // A rewrite of the user files that a run left unfinished is finished before anything else
  // opens them.
  if (const Flow finished = FinishUnfinishedRewrite(); finished.next != Next::kMainMenu) {
    return finished;
  }
  // The sharing check of a multitasking BBS always passes here: every open is shared and
  // record locks are always available.

  if (ChangeDosDirectory(state.config.home_directory) != kOk) {
    return EndWithMessage({"The BBS home directory named on line 3 of SRCONFIG,",
                           state.config.home_directory + ", cannot be found."},
                          state.config.home_directory);
  }
  if (const Flow loaded = LoadSigData(); loaded.next != Next::kMainMenu) {
    return loaded;
  }
  ReadEditorPaths(state);
  state.monochrome = IsMonochromeKind(DisplayKind());
  SetColor(7, 0);
  Cls();
  return kBackToMenu;
}

}  // namespace brmk::brmksm
