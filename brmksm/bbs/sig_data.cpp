#include "brmksm/bbs/sig_data.h"

#include <cstddef>

#include "brmksm/bbs/user_files.h"
#include "brmksm/program/program_state.h"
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
  UserFileSet& files = state.user_files;
  const auto map_bytes = static_cast<std::size_t>(state.sig.bitmap_bytes);
  state.user.registration.assign(map_bytes, 0);
  state.user.co_sysop.assign(map_bytes, 0);
  state.conference_names.clear();
  files.sig_number = state.current_sig;
  files.conferences = static_cast<int>(state.sig.conference_count);
  files.required_levels.assign(static_cast<std::size_t>(files.conferences), 0);
  for (int c = 0; c < files.conferences; ++c) {
    Conference conference;
    ReadConference(state.sig, c, conference);
    files.required_levels[static_cast<std::size_t>(c)] =
        static_cast<std::uint8_t>(conference.required_security_level);
  }
  ReadSecurityMap(SigFilePath(DirectoryPart(state.config.sig_file_line), state.current_sig, ".sec"),
                  state.sig.bitmap_bytes, files.auto_registration);
  if (state.sig.conference_count > 0) {
    ReadConferenceNames(
        SigFilePath(DirectoryPart(state.config.conference_list_line), state.current_sig, ".lst"),
        state.sig.conference_count, state.conference_names);
  }
  return OpenUserFiles();
}

}  // namespace brmk::brmksm
