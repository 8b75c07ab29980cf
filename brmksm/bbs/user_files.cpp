#include "brmksm/bbs/user_files.h"

#include <cstdint>
#include <string>
#include <vector>

#include "brmksm/bbs/sig_data.h"
#include "brmksm/program/fatal_message.h"
#include "brmksm/program/program_state.h"
#include "brmksm/records/user_records.h"
#include "common/dos_path.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/sig_files.h"
#include "console/console.h"
#include "console/ui/saved_area.h"
#include "console/ui/timed_notice.h"

namespace brmk::brmksm {

namespace {

constexpr int kNoticeWaitTicks = 72;
constexpr int kNoticeTopRow = 9;
constexpr std::size_t kNoticeWidth = 74;

std::string ErrorText(int error) {
  return "error " + std::to_string(error);
}

}  // namespace

Flow CannotOpenUserFiles(std::string_view dos_path, int error) {
  const std::vector<std::string> lines = {
      "Unable to open user file!  Ensure no other programs are accessing it",
      "at this time and run BRMKSM again."};
  SetEndingMessage(lines);
  if (!dos_path.empty()) {
    AddClosingLine(std::string(dos_path) + " (" + ErrorText(error) + ")");
    AddClosingLine(HostPathNote(dos_path));
  }
  ClearBox(5, 1, 25, kScreenColumns, 0x74);
  SetColor(4, 7);
  PrintAt(lines[0], 12, 10, ColourAttribute(4, 7));
  PrintAt(lines[1], 13, 10, ColourAttribute(4, 7));
  ErrorTone();
  ClearBox(16, 1, 25, kScreenColumns, 0x0F);
  Locate(15, 1);
  return kEndAfterFailure;
}

namespace {

// A USERS that does not exist is a configuration fault, not a file to create.
Flow UsersFileMissing(const std::string& dos_path) {
  return EndWithMessage({"The user file named on line 172 of SRCONFIG,",
                         dos_path + ", cannot be found.", HostPathNote(dos_path)});
}

// Shows a notice about a user file that cannot be used, once while the fault lasts (the user
// files are opened again at every return to the main menu), and keeps it for standard error.
void ShowUserFileNotice(const std::vector<std::string>& lines) {
  ProgramState& state = Program();
  if (lines == state.user_file_notice) {
    return;
  }
  state.user_file_notice = lines;
  if (lines.empty()) {
    return;
  }
  state.warnings.insert(state.warnings.end(), lines.begin(), lines.end());
  for (const std::string& line : lines) {
    AddClosingLine(line);
  }
  const int bottom = kNoticeTopRow + static_cast<int>(lines.size()) + 1;
  SavedScreenArea saved({kNoticeTopRow, 1, bottom, kScreenColumns});
  const int attribute = state.monochrome ? 0x70 : ColourAttribute(15, 4);
  ClearBox(kNoticeTopRow, 2, bottom, kScreenColumns - 1, attribute);
  DrawBox(kNoticeTopRow, 2, bottom, kScreenColumns - 1, 1, attribute);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PrintAt(lines[i].substr(0, kNoticeWidth), kNoticeTopRow + 1 + static_cast<int>(i), 4,
            attribute);
  }
  ErrorTone();
  DiscardKeysFor(kNoticeWaitTicks);
}

std::vector<std::string> CannotUse(const std::string& what, const std::string& dos_path,
                                   const std::string& why) {
  return {"The " + what + " " + dos_path + " cannot be used:", why + ".", HostPathNote(dos_path),
          "Conference registrations are not read or changed until it is put right."};
}

}  // namespace

Flow OpenUserFiles() {
  ProgramState& state = Program();
  UserFileSet& files = state.user_files;
  files.users_path = state.config.user_file;
  files.qxusers_path = state.config.extended_user_file;
  files.sig_user_directory = state.config.sig_user_directory;
  files.multitasking = state.config.multitasking;
  files.end_program = ShowUserFileFailure;
  if (files.users != kNoHandle) {
    // Each write to the file was tested when it was made, and the file routines hold no data
    // back; the file is opened again at once.
    static_cast<void>(CloseFile(files.users));
    files.users = kNoHandle;
  }
  std::int64_t length_bytes = 0;
  DosError error = OpenFile(files.users_path, files.users);
  if (error == kFileNotFound || error == kPathNotFound || error == kInvalidDrive) {
    return UsersFileMissing(files.users_path);
  }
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
  // the SIG file says now, not by a count another node may have changed since. Figures that
  // make no sense leave the SIG user file untouched.
  const std::string sig_fault = OpenCurrentSigFile();
  files.conferences = static_cast<int>(state.sig.conference_count);
  std::vector<std::string> notice;
  if (!sig_fault.empty()) {
    CloseSigUserFile(files);
    state.user.registration.clear();
    state.user.co_sysop.clear();
    state.user.read_record = 0;  // read again before any write, as after a new SIG
    notice = CannotUse("SIG file", CurrentSigFilePath(), sig_fault);
  } else {
    int sig_user_error = kOk;
    switch (OpenSigUserFile(files, state.user, sig_user_error)) {
      case SigUserFileState::kOpen:
        break;
      case SigUserFileState::kCannotOpen:
        return CannotOpenUserFiles(files.sig_user_path, sig_user_error);
      case SigUserFileState::kUnevenLength:
        notice =
            CannotUse("SIG user file", files.sig_user_path,
                      "its length is not a whole number of its " +
                          std::to_string(SigUserRecordBytes(files.conferences)) + "-byte records");
        break;
      case SigUserFileState::kCannotExtend:
        notice = CannotUse(
            "SIG user file", files.sig_user_path,
            "it could not be extended for every user (" + ErrorText(sig_user_error) + ")");
        break;
    }
  }
  ShowUserFileNotice(notice);
  return kBackToMenu;
}

}  // namespace brmk::brmksm
