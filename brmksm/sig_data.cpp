/*
 * Replaces the data held in the program state with that of the SIG numbered `current_sig`, which
 * the caller sets first. The SIG file comes first because its bitmap size and conference count
 * steer the later steps.
 */
#include "brmksm/sig_data.h"

#include <cstddef>

#include "brmksm/program_state.h"
#include "brmksm/user_files.h"
#include "common/sig_files.h"
#include "common/srconfig.h"

namespace brmk::brmksm {

void OpenCurrentSigFile() {
  ProgramState& state = Program();
  CloseSigFile(state.sig);
  OpenSigFile(SigFilePath(DirectoryPart(state.config.sig_file_line), state.current_sig, ".@@@"),
              state.sig);
}

Flow LoadSigData() {
  ProgramState& state = Program();
  OpenCurrentSigFile();
  const auto map_bytes = static_cast<std::size_t>(state.sig.bitmap_bytes);
  state.registration_map.assign(map_bytes, 0);
  state.cosysop_map.assign(map_bytes, 0);
  // Cleared even when the new SIG has no conferences, so the previous SIG's names cannot linger.
  state.conference_names.clear();
  ReadSecurityMap(SigFilePath(DirectoryPart(state.config.sig_file_line), state.current_sig, ".sec"),
                  state.sig.bitmap_bytes, state.auto_registration_map);
  if (state.sig.conference_count > 0) {
    ReadConferenceNames(
        SigFilePath(DirectoryPart(state.config.conference_list_line), state.current_sig, ".lst"),
        state.sig.conference_count, state.conference_names);
  }
  // Runs last, once the sizes and maps belong to the new SIG.
  return OpenUserFiles();
}

}  // namespace brmk::brmksm
