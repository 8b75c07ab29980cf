#include "bkfiler/dirdata/load_dir.h"

#include <cstdio>
#include <string>

#include "bkfiler/dirdata/backup_copy.h"
#include "bkfiler/dirdata/dir_index.h"
#include "bkfiler/dirdata/dir_scan.h"
#include "bkfiler/dirdata/files_from_disk.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/messages.h"
#include "common/text.h"
#include "console/console.h"
#include "console/ui/press_a_key.h"
#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

namespace {

constexpr int kMissingFilePauseTicks = 12;
constexpr char kGrave = '`';

std::string Quoted(std::string_view path) {
  return std::string(1, kGrave) + std::string(path) + "'";
}

LoadResult BackToMenu() {
  return {false, kBackToMenu};
}

void ShowMissingFile(const LoadRequest& request) {
  ErrorTone();
  const std::string label = " Unable to open file: ";
  const int column =
      1 + (kScreenColumns - static_cast<int>(label.size() + request.dir_file.size())) / 2;
  PrintAt(label, 10, column, 0x0E);
  PrintAt(request.dir_file, 10, column + static_cast<int>(label.size()), 0x4F);
  AddClosingLine("Unable to open file: " + request.dir_file);
  WaitTicks(kMissingFilePauseTicks);
}

// The scan of the first `text_length` bytes of the DIR file into `scan` and, of a file longer
// than 36 bytes when backups are on, its backup: the file is scanned on a thread of its own
// while it is copied, and the disk writes the copy meanwhile. Returns the scan's error;
// `backed_up` is false when the backup failed (the failure has been shown).
DosError ScanAndBackUp(const LoadRequest& request, FileHandle handle, std::int64_t length_bytes,
                       std::int64_t text_length, DirScan& scan, bool& backed_up) {
  backed_up = true;
  if (!Program().settings.backup_before_editing || length_bytes < kSmallestBackedUpBytes) {
    return ScanDirFile(handle, text_length, request.include_from_disk, scan);
  }
  const std::string backup_path = BackupPath(request.dir_file);
  PrintCentred("Backing up " + Quoted(request.dir_file) + "...", 8, 7, 9, 64);
  DirScanThread scanning;
  DosError scan_error = scanning.Start(handle, text_length, request.include_from_disk, scan);
  DirBackup backup;
  DosError error = backup.Begin(request.dir_file, handle, length_bytes, backup_path);
  if (scan_error == kOk) {
    scan_error = scanning.Wait();
  }
  if (error == kOk) {
    error = backup.Complete();
  }
  if (error == kOk) {
    return scan_error;
  }
  backed_up = false;
  const std::string what =
      backup.reading_failed()
          ? "Error " + std::to_string(error) + " reading " + std::string(1, kGrave) +
                request.dir_file
          : "Error " + std::to_string(error) + " creating/writing " + Quoted(backup_path);
  ShowFileError(what, error, request.batch);
  return scan_error;
}

void ShowLineLimit(bool batch) {
  SavedScreenArea before;
  ErrorTone();
  PrintAt(" Maximum lines supported is 32,500 if *not* using XMS Memory! ", 12, 9, 0x4E);
  AddClosingLine("Maximum lines supported is 32,500 if *not* using XMS Memory!");
  if (!batch) {
    PressAKey(before);
    StuffKeys("E");  // the main menu opens the defaults dialogue at once
  }
}

}  // namespace

LoadResult LoadDirFile(const LoadRequest& request, DirFile& dir) {
  ProgramState& state = Program();
  const int value = state.attributes.value;
  if (!FileExists(request.dir_file)) {
    ShowMissingFile(request);
    return BackToMenu();
  }
  FileHandle handle = kNoHandle;
  if (const DosError error = OpenFile(request.dir_file, handle); error != kOk) {
    ShowFileError("Error " + std::to_string(error) + " opening " + Quoted(request.dir_file), error,
                  request.batch);
    return BackToMenu();
  }
  // A refusal after a failure, which has been reported.
  const auto refuse = [&](const LoadResult& result) {
    CloseIgnoringError(handle);
    return result;
  };
  // The scan stops short of the end-of-file mark, which is cut off once the file is backed up.
  std::int64_t length_bytes = 0;
  std::int64_t text_length = 0;
  DosError error = FileLength(handle, length_bytes);
  if (error == kOk) {
    error = LengthWithoutEndOfFileMark(handle, length_bytes, text_length);
  }
  DirScan scan;
  if (error == kOk) {
    bool backed_up = true;
    error = ScanAndBackUp(request, handle, length_bytes, text_length, scan, backed_up);
    if (!backed_up) {
      return refuse({false, kExitProgram});
    }
  }

  PrintAt("Counting Entries...", 10, 30, 7);
  if (error == kOk) {
    error = DropEndOfFileMark(handle, length_bytes);
  }
  int added = 0;
  if (error == kOk && request.include_from_disk) {
    error = AppendFilesFromDisk(handle, request.on_disk, scan, length_bytes, added);
    state.dirs_changed = state.dirs_changed || added > 0;
  }
  if (error != kOk) {
    ShowFileError("Error " + std::to_string(error) + " reading " + Quoted(request.dir_file), error,
                  request.batch);
    return refuse(BackToMenu());
  }

  PrintCentred("Lines: " + GroupedNumber(scan.line_count), 12, 7);
  char count_text[16];
  std::snprintf(count_text, sizeof count_text, "%5zu", scan.entry_starts.size());
  PrintAt(count_text, 3, 73, value);
  if (scan.line_count > kMostLinesWithoutExtendedMemory && !state.settings.allow_extended_memory) {
    ShowLineLimit(request.batch);
    // The entries for files found on disk may have been written: the close tells whether they
    // reached the disk.
    if (const DosError closed = CloseFile(handle); closed != kOk) {
      ShowFileError("Error " + std::to_string(closed) + " closing " + Quoted(request.dir_file),
                    closed, request.batch);
    }
    return BackToMenu();
  }
  if (state.settings.allow_extended_memory) {
    PrintAt(" Using Xms ", 4, 64, value);
  }

  PrintAt("Generating Pointers ...", 14, 28, 7);
  dir = DirFile{};
  dir.path = request.dir_file;
  if (const DosError index_error =
          IndexDirFile(handle, length_bytes, scan, request.conference, request.dir_number, dir);
      index_error != kOk) {
    ShowFileError("Error " + std::to_string(index_error) + " reading " + Quoted(request.dir_file),
                  index_error, request.batch);
    static_cast<void>(CloseDirFile(dir));
    return BackToMenu();
  }
  return {true, kBackToMenu};
}

}  // namespace brmk::bkfiler
