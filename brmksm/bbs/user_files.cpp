#include "brmksm/bbs/user_files.h"

#include <cstdint>
#include <string>
#include <vector>

#include "brmksm/bbs/sig_data.h"
#include "brmksm/program/program_state.h"
#include "brmksm/records/user_records.h"
#include "brmksm/records/users_record.h"
#include "common/dos_path.h"
#include "common/errors.h"
#include "common/files.h"
#include "console/console.h"

namespace brmk::brmksm {

Flow CannotOpenUserFiles(std::string_view dos_path, int error) {
  const std::vector<std::string> lines = {
      "Unable to open user file!  Ensure no other programs are accessing it",
      "at this time and run BRMKSM again."};
  SetClosingMessage(lines);
  if (!dos_path.empty()) {
    AddClosingLine(std::string(dos_path) + " (error " + std::to_string(error) + ")");
    AddClosingLine(HostPathNote(dos_path));
  }
  ClearBox(5, 1, 25, kScreenColumns, 0x74);
  SetColor(4, 7);
  PrintAt(lines[0], 12, 10, ColourAttribute(4, 7));
  PrintAt(lines[1], 13, 10, ColourAttribute(4, 7));
  ErrorTone();
  ClearBox(16, 1, 25, kScreenColumns, 0x0F);
  Locate(15, 1);
  return {Next::kEnd, 1};
}

Flow OpenUserFiles() {
  ProgramState& state = Program();
  UserFileSet& files = state.user_files;
  files.users_path = state.config.user_file;
  files.qxusers_path = state.config.extended_user_file;
  files.sig_user_directory = state.config.sig_user_directory;
  files.multitasking = state.config.multitasking;
  if (files.users != kNoHandle) {
    // Each write to the file was tested when it was made, and the file routines hold no data
    // back; the file is opened again at once.
    static_cast<void>(CloseFile(files.users));
    files.users = kNoHandle;
  }
  std::int64_t length_bytes = 0;
  int error = OpenOrCreateFile(files.users_path, files.users);
  if (error == kOk) {
    error = FileLength(files.users, length_bytes);
  }
  if (error != kOk) {
    return CannotOpenUserFiles(files.users_path, error);
  }
  files.record_count = static_cast<std::int32_t>(length_bytes / kUserRecordBytes);
  if (files.record_count == 0) {
    files.record_count = 1;
    state.user.ext_record = 1;
  }
  // The SIG file is read again for N and B: the SIG user file is sized and addressed by what
  // the SIG file says now, not by a count another node may have changed since.
  if (OpenCurrentSigFile() != kOk) {
    return CannotOpenUserFiles();
  }
  files.conferences = static_cast<int>(state.sig.conference_count);
  if (error = OpenSigUserFile(files, state.user); error != kOk) {
    return CannotOpenUserFiles(files.sig_user_path, error);
  }
  return kBackToMenu;
}

}  // namespace brmk::brmksm
