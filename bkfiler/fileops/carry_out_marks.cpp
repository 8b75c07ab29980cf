/*
 * Performs the copy, move and delete marks of a DIR file one entry at a time, reading both the
 * file name and the entry's text through the open handle of that DIR file. A transfer first finds
 * the target DIR, then places the file, and appends the entry last, so a failure at one step stops
 * the ones after it. The marks must be read again after this run, because a failed move is turned
 * back into no action.
 */
#include "bkfiler/fileops/carry_out_marks.h"

#include <string>
#include <vector>

#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/locate_file.h"
#include "bkfiler/fileops/file_transfer.h"
#include "bkfiler/fileops/target_append.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/messages.h"
#include "common/files.h"
#include "common/text.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr int kFailurePauseTicks = 12;

void ShowFailure(const std::string& text) {
  ShowStatus(text);
  ErrorTone();
  WaitTicks(kFailurePauseTicks);
}

std::string EntryBytes(const DirFile& dir, const DirEntry& entry, DosError& error) {
  std::string bytes;
  error = kOk;
  // start and end count from 1 and both belong to the entry: 101 to 180 is 80 bytes read from
  // offset 100. The check keeps a reversed range from becoming a huge size.
  if (entry.start < 1 || entry.end < entry.start) {
    return bytes;
  }
  bytes.resize(static_cast<std::size_t>(entry.end - entry.start + 1));
  error = ReadBytesAt(dir.handle, entry.start - 1, bytes.data(), bytes.size());
  return bytes;
}

// The target DIR of an entry; nothing (shown) when the conference or its DIR.LST cannot be
// read or has no such DIR.
std::optional<ConferenceDir> TargetDir(const DirEntry& entry) {
  Conference record;
  std::vector<ConferenceDir> dirs;
  const DosError error = ReadConferenceDirs(Program().sig, entry.target_conference, record, dirs);
  // target_dir counts from 1. A DIR that is out of range or has no file name comes with error kOk,
  // so the message below falls back to kFileNotFound.
  if (error == kOk && entry.target_dir >= 1 && entry.target_dir <= static_cast<int>(dirs.size()) &&
      !dirs[static_cast<std::size_t>(entry.target_dir - 1)].dir_file.empty()) {
    return dirs[static_cast<std::size_t>(entry.target_dir - 1)];
  }
  ShowFailure(" Conference " + std::to_string(entry.target_conference) + ", Dir " +
              std::to_string(entry.target_dir) + " cannot be reached (" +
              std::string(ErrorTextOf(error == kOk ? kFileNotFound : error)) + ") ");
  return std::nullopt;
}

// A copy or a move; true when the entry went to the target DIR file.
bool Transfer(const DirFile& dir, const DirEntry& entry, const std::string& name,
              const DirPlace& place) {
  const bool move = entry.action == kMoveAction;
  ShowStatus(std::string(move ? " Moving '" : " Copying '") + name + "' to Conference " +
             std::to_string(entry.target_conference) + ", Dir " + std::to_string(entry.target_dir));
  const std::optional<ConferenceDir> target = TargetDir(entry);
  if (!target) {
    return false;
  }
  const TransferOutcome outcome = TransferFile(name, place, target->download_path, move);
  // A declined overwrite goes on, since a file of that name is already at the target and only the
  // entry is still to be added.
  if (outcome != TransferOutcome::kDone && outcome != TransferOutcome::kDeclined) {
    return false;
  }
  DosError error = kOk;
  const std::string bytes = EntryBytes(dir, entry, error);
  if (error == kOk) {
    error = AppendToDirFile(target->dir_file, bytes);
  }
  if (error != kOk) {
    ShowFailure(" Error " + std::to_string(error) + " adding '" + name + "' to `" +
                target->dir_file + "': " + std::string(ErrorTextOf(error)) + " ");
    return false;
  }
  return true;
}

void Delete(const std::string& name, const DirPlace& place) {
  ShowStatus(" Deleting '" + name + "' ");
  const std::string path = PathInDirectory(place.download_path, name);
  // The name test comes first, so DeleteFile is not reached with a name that fails it.
  if (!IsPlainFileName(name) || DeleteFile(path) != kOk) {
    ShowFailure(" Unable to Delete '" + path + "' ");
  }
}

}  // namespace

void CarryOutMarks(DirFile& dir, const DirPlace& place) {
  ShowStatus(" Performing Copy, Move or Delete on Files ");
  for (DirEntry& entry : dir.entries) {
    if (entry.action == kNoAction) {
      continue;
    }
    ClearBox(15, 5, 15, kScreenColumns, 7);
    char name_bytes[kFileNameColumns] = {};
    std::size_t bytes_read = 0;
    static_cast<void>(
        ReadBytesAt(dir.handle, entry.start - 1, name_bytes, sizeof name_bytes, &bytes_read));
    const std::string name = TrimRight(std::string_view(name_bytes, bytes_read));
    Program().dirs_changed = true;
    // A failed copy keeps its mark, as its entry stays here anyway. A failed move must lose it, or
    // the entry would be left out here without having reached the target DIR file.
    if (entry.action == kDeleteAction) {
      Delete(name, place);
    } else if (!Transfer(dir, entry, name, place) && entry.action == kMoveAction) {
      entry.action = kNoAction;  // kept here: the move did not happen
    }
  }
  ClearBox(13, 1, 15, 77, 7);
}

}  // namespace brmk::bkfiler
