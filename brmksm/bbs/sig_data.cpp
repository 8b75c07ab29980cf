#include "brmksm/bbs/sig_data.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "brmksm/bbs/user_files.h"
#include "brmksm/program/program_state.h"
#include "common/errors.h"
#include "common/sig_files.h"
#include "common/srconfig.h"

namespace brmk::brmksm {

namespace {

constexpr int kSigFileHeaderBytes = 2;

std::string SigFileFault(const SigFile& sig, DosError open_error) {
  if (open_error == kFileNotFound || open_error == kPathNotFound || open_error == kInvalidDrive) {
    return "it does not exist";
  }
  if (open_error != kOk) {
    return "it cannot be read (error " + std::to_string(open_error) + ")";
  }
  if (sig.handle == kNoHandle) {
    return "it holds no usable record length";
  }
  if (sig.record_len_bytes < static_cast<int>(sizeof(ConferenceRecord))) {
    return "its record length, " + std::to_string(sig.record_len_bytes) + ", is below the " +
           std::to_string(sizeof(ConferenceRecord)) + " bytes of a conference record";
  }
  std::int64_t length_bytes = 0;
  if (const DosError error = FileLength(sig.handle, length_bytes); error != kOk) {
    return "its length cannot be read (error " + std::to_string(error) + ")";
  }
  if ((length_bytes - kSigFileHeaderBytes) % sig.record_len_bytes != 0) {
    return "it ends inside a conference record";
  }
  return "";
}

}  // namespace

std::string CurrentSigFilePath() {
  const ProgramState& state = Program();
  return SigFilePath(DirectoryPart(state.config.sig_file_line), state.current_sig, ".@@@");
}

std::string OpenCurrentSigFile() {
  ProgramState& state = Program();
  CloseSigFile(state.sig);
  const DosError error = OpenSigFile(CurrentSigFilePath(), state.sig);
  std::string fault = SigFileFault(state.sig, error);
  if (!fault.empty()) {
    CloseSigFile(state.sig);
  }
  return fault;
}

Flow LoadSigData() {
  ProgramState& state = Program();
  // A SIG file that cannot be used counts as a SIG without conferences here; OpenUserFiles
  // says so, and leaves the SIG user file alone.
  static_cast<void>(OpenCurrentSigFile());
  UserFileSet& files = state.user_files;
  const auto map_bytes = static_cast<std::size_t>(state.sig.bitmap_bytes);
  // The current user's maps are sized for this SIG and empty: the user must be read again
  // before it can be written, or the empty maps would be written over the stored ones.
  state.user.registration.assign(map_bytes, 0);
  state.user.co_sysop.assign(map_bytes, 0);
  state.user.read_record = 0;
  state.conference_names.clear();
  files.sig_number = state.current_sig;
  files.conferences = static_cast<int>(state.sig.conference_count);
  files.required_levels.assign(static_cast<std::size_t>(files.conferences), 0);
  for (int c = 0; c < files.conferences; ++c) {
    Conference conference;
    if (const DosError error = ReadConference(state.sig, c, conference); error != kOk) {
      return CannotOpenUserFiles(CurrentSigFilePath(), error);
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
