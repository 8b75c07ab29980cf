#include "bkfiler/fileops/file_transfer.h"

#include <optional>
#include <vector>

#include "bkfiler/dirdata/locate_file.h"
#include "bkfiler/screen/messages.h"
#include "common/files.h"
#include "common/owned_file.h"
#include "common/work_file.h"
#include "console/console.h"
#include "console/ui/yes_no.h"

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kCopyPieceBytes = 16 * 1024;
constexpr int kFailurePauseTicks = 12;
constexpr int kQuestionRow = 17;
constexpr int kQuestionWidth = 55;

void ShowFailure(const std::string& text) {
  ShowStatus(text);
  ErrorTone();
  WaitTicks(kFailurePauseTicks);
}

// " `path' Exists!  Overwrite? " centred in 55 columns on row 17, "Y" offered; only Y or Enter
// overwrites (Esc and every other key keep the file).
bool Overwrite(const std::string& target_path) {
  ErrorTone();
  const std::string question = " `" + target_path + "' Exists!  Overwrite? ";
  const int length = static_cast<int>(question.size());
  const int column = 1 + (length < kQuestionWidth ? (kQuestionWidth - length) / 2 : 0) +
                     (kScreenColumns - kQuestionWidth) / 2;
  const YesNoReply reply = AskYesNo({{true, true},
                                     question,
                                     kQuestionRow,
                                     column,
                                     0x0E,
                                     std::min(column + length, kScreenColumns),
                                     0x4F});
  ClearBox(kQuestionRow, 1, kQuestionRow, kScreenColumns, 7);
  return reply.yes;
}

bool SameFile(std::string_view a, std::string_view b) {
  FileIdentity first;
  FileIdentity second;
  return IdentifyPath(a, first) == kOk && IdentifyPath(b, second) == kOk && first == second;
}

}  // namespace

DosError CopyFileWhole(std::string_view from_dos_path, std::string_view to_dos_path) {
  OwnedFile source;
  if (const DosError error = OpenFile(from_dos_path, source, /*read_only=*/true); error != kOk) {
    return error;
  }
  WorkFile copy;
  if (const DosError error =
          copy.Create({std::string(to_dos_path), std::string(to_dos_path) + ".$$$", ""});
      error != kOk) {
    return error;
  }
  std::vector<char> piece(kCopyPieceBytes);
  for (;;) {
    std::size_t bytes_read = 0;
    const DosError error = ReadBytes(source.handle(), piece.data(), piece.size(), &bytes_read);
    if (error != kOk && error != kInputPastEnd) {
      return error;
    }
    if (bytes_read > 0) {
      if (const DosError written = copy.Append(piece.data(), bytes_read); written != kOk) {
        return written;
      }
    }
    if (error == kInputPastEnd) {
      break;
    }
  }
  if (const DosError error = copy.Commit(); error != kOk) {
    return error;
  }
  // The date is a courtesy: a copy whose date could not be set is still whole.
  static_cast<void>(CopyModificationTime(from_dos_path, to_dos_path));
  return kOk;
}

TransferOutcome TransferFile(std::string_view name, const DirPlace& from,
                             std::string_view target_download_path, bool move) {
  const std::string file(name);
  const std::optional<std::string> directory =
      LocateFile(file, from.download_path, from.dlpath_lst_path);
  if (!directory || target_download_path.empty()) {
    ShowFailure(" Unable to Copy '" + file + "' to `" + std::string(target_download_path) + "' ");
    return TransferOutcome::kSourceNotFound;
  }
  const std::string source = PathInDirectory(*directory, file);
  const std::string target = PathInDirectory(target_download_path, file);
  if (SameFile(source, target)) {
    return TransferOutcome::kDone;  // both DIRs list one directory: the file is there already
  }
  const bool replacing = FileExists(target);
  if (replacing && !Overwrite(target)) {
    return TransferOutcome::kDeclined;
  }
  // An old target is replaced in one step, by the rename or by the finished copy, never deleted
  // first: a move or copy that fails leaves it as it was.
  DosError error = kRenameAcrossDrives;
  if (move) {
    error = replacing ? ReplaceFile(source, target) : RenameFile(source, target);
  }
  if (error == kRenameAcrossDrives) {
    error = CopyFileWhole(source, target);
    // The source of a move goes only once the copy's name is on the disk too: a crash between
    // the two then leaves the file in both places, never in neither.
    if (error == kOk && move) {
      error = SyncDirectoryOf(target);
    }
    if (error == kOk && move) {
      if (const DosError deleted = DeleteFile(source); deleted != kOk) {
        ShowFailure(" Unable to Delete '" + source + "' ");
      }
    }
  }
  if (error != kOk) {
    ShowFailure(" Error " + std::to_string(error) + " copying '" + file + "' to `" + target +
                "': " + std::string(ErrorTextOf(error)) + " ");
    return TransferOutcome::kFailed;
  }
  return TransferOutcome::kDone;
}

}  // namespace brmk::bkfiler
