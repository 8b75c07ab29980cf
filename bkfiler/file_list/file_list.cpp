#include "bkfiler/file_list/file_list.h"

#include <string>

#include "bkfiler/file_list/list_tokens.h"
#include "bkfiler/file_list/write_file_list.h"
#include "bkfiler/program_state.h"
#include "common/clock.h"
#include "common/dos_path.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr int kNotWritten = 1;
constexpr int kNoOutputFile = 2;

}  // namespace

Flow RunFileList() {
  const ProgramState& state = Program();
  const ListRequest request = ParseListRequest(state.command_tail, state.command_tail_as_typed);
  if (request.output.empty()) {
    AddClosingLine("bkfiler: /LIST needs the name of the file to write (/LIST FILES.TXT 1-10).");
    return {Next::kEnd, kNoOutputFile};
  }
  if (state.sig.handle == kNoHandle) {
    AddClosingLine("bkfiler: the file list was not written: the SIG file " + state.sig_file_path +
                   " cannot be read.");
    AddClosingLine(HostPathNote(state.sig_file_path));
    return {Next::kEnd, kNotWritten};
  }
  const std::string output = CommandLinePath(request.output);
  const ListOutcome outcome =
      WriteFileList(request, output, state.config.bbs_name, state.sig, CurrentDateTime());
  for (const std::string& note : outcome.notes) {
    AddClosingLine("bkfiler: passed over: " + note + ".");
  }
  if (outcome.error != kOk) {
    AddClosingLine(
        "bkfiler: the file list " + request.output + " was not written: error " +
        std::to_string(outcome.error) + " (" + std::string(ErrorTextOf(outcome.error)) + ")" +
        (outcome.failed_dos_path.empty() ? "" : " with " + outcome.failed_dos_path) + ".");
    return {Next::kEnd, kNotWritten};
  }
  return {Next::kEnd, 0};
}

}  // namespace brmk::bkfiler
