/*
 * Fills the shared ProgramState step by step and decides whether the program goes on. The order
 * matters: the SIG file's path is built from both the SIG number of the command line and a line of
 * SRCONFIG, so it comes last. Missing settings or an unopened SIG file do not stop the start; an
 * unusable SRCONFIG does, with a message, a tone and exit code 1.
 */
#include "bkfiler/start/startup.h"

#include "bkfiler/program_state.h"
#include "bkfiler/start/command_line.h"
#include "bkfiler/start/program_files.h"
#include "common/dos_path.h"
#include "common/sig_files.h"
#include "common/srconfig.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr int kMessagePauseTicks = 24;

// The message of a SRCONFIG that cannot be used; the program then leaves through the exit
// sequence.
Flow ConfigurationFailure(const SrconfigResult& result) {
  const std::string message = result.status == SrconfigStatus::kTooShort
                                  ? "SRCONFIG ends before line 216!  Run BRMKCFG to complete it."
                                  : "Unable to open `SRCONFIG' file!";
  WriteTeletype("\r\n" + message + "\r\n");
  AddClosingLine(message);
  ErrorTone();
  WaitTicks(kMessagePauseTicks);
  return {Next::kExit, 1};
}

}  // namespace

std::string TypedAheadText() {
  std::string text;
  // Reading takes the keys out of the buffer, so later code does not see them, including those
  // that are left out of the text.
  for (int key = GetKey(); key != key::kNone; key = GetKey()) {
    if (key > 0 && key < 256) {
      text += static_cast<char>(key);
    }
  }
  return text;
}

Flow StartUp(std::string_view command_tail) {
  ProgramState& state = Program();
  const FilerCommandLine command_line = ParseCommandLine(command_tail);
  state.sig_number = command_line.sig_number;
  state.command_tail = command_line.tail;
  state.command_tail_as_typed = command_line.tail_as_typed;
  state.batch_sort = command_line.sort;
  state.batch_list = command_line.list;
  // The mark may stand anywhere among the waiting keys, so other keys before or after it do no
  // harm.
  state.from_brmksm = TypedAheadText().find("INBRMK") != std::string::npos;

  state.monochrome = IsMonochromeKind(DisplayKind());
  state.attributes = AttributesFor(state.monochrome);
  state.start_directory = CurrentDosDirectory();
  // An empty path means there is no file to read, and state.settings keeps what it holds.
  if (const std::string settings_file = ProgramFileToRead(kSettingsFileName);
      !settings_file.empty()) {
    state.settings = ReadSettings(settings_file);
  }

  if (const SrconfigResult result = ReadFilerConfig("SRCONFIG", state.config);
      result.status != SrconfigStatus::kOk) {
    return ConfigurationFailure(result);
  }
  state.sig_file_path =
      SigFilePath(DirectoryPart(state.config.sig_file_line), state.sig_number, ".@@@");
  // A SIG file that cannot be opened leaves the SIG without conferences.
  static_cast<void>(OpenSigFile(state.sig_file_path, state.sig));
  return kBackToMenu;
}

}  // namespace brmk::bkfiler
