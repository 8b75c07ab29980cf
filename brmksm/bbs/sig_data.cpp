#include "brmksm/bbs/sig_data.h"

#include <cstddef>

#include "brmksm/bbs/user_files.h"
#include "brmksm/program/program_state.h"
#include "common/sig_files.h"
#include "common/srconfig.h"

namespace brmk::brmksm {

DosError OpenCurrentSigFile() {
  ProgramState& state = Program();
  CloseSigFile(state.sig);
  const DosError error = OpenSigFile(
      SigFilePath(DirectoryPart(state.config.sig_file_line), state.current_sig, ".@@@"), state.sig);
  return error == kFileNotFound || error == kPathNotFound ? kOk : error;
}

Flow LoadSigData() {
  ProgramState& state = Program();
  if (OpenCurrentSigFile() != kOk) {
    return CannotOpenUserFiles();
  }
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
    if (ReadConference(state.sig, c, conference) != kOk) {
      return CannotOpenUserFiles();
    }
    files.required_levels[static_cast<std::size_t>(c)] =
        static_cast<std::uint8_t>(conference.required_security_level);
  }
  // A map that cannot be read is all zero, which registers no one automatically.
  if (ReadSecurityMap(
          SigFilePath(DirectoryPart(state.config.sig_file_line), state.current_sig, ".sec"),
          state.sig.bitmap_bytes, files.auto_registration) != kOk) {
    files.auto_registration.assign(map_bytes, 0);
  }
  // Names that cannot be read stay blank: they are only shown.
  if (state.sig.conference_count > 0) {
    static_cast<void>(ReadConferenceNames(
        SigFilePath(DirectoryPart(state.config.conference_list_line), state.current_sig, ".lst"),
        state.sig.conference_count, state.conference_names));
  }
  return OpenUserFiles();
}

}  // namespace brmk::brmksm
