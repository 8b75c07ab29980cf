#include "bkfiler/dirdata/save_dir.h"

#include <cctype>
#include <string>
#include <vector>

#include "bkfiler/dirdata/write_sorted_dir.h"
#include "bkfiler/screen/messages.h"
#include "bkfiler/sort/entry_order.h"
#include "console/console.h"

namespace brmk::bkfiler {

namespace {

constexpr int kQuestionPauseTicks = 5;

std::string Quoted(std::string_view path) {
  return "`" + std::string(path) + "'";
}

// "Changes have been made.  Make these permanent? " with "Y" offered; after a short pause the
// keys typed meanwhile are thrown away and the next key answers. "N", and Esc, keep nothing.
bool KeepChanges() {
  constexpr std::string_view kQuestion = "Changes have been made.  Make these permanent? ";
  constexpr int kRow = 8;
  constexpr int kColumn = 10;
  const int answer_column = kColumn + static_cast<int>(kQuestion.size());
  PrintAt(kQuestion, kRow, kColumn, 0x0E);
  PrintAt("Y", kRow, answer_column, 0x4F);
  Locate(kRow, answer_column, true);
  WaitTicks(kQuestionPauseTicks);
  FlushKeys();
  const int key = WaitKey();
  const bool keep = key != key::kEsc && !(key > 0 && key < 128 && std::toupper(key) == 'N');
  PrintAt(keep ? "Y" : "N", kRow, answer_column, 0x4F);
  return keep;
}

}  // namespace

SaveOutcome SaveOrDiscard(DirFile& dir, const DirSortOrder& order, bool sort_requested,
                          bool batch) {
  const bool marked = HasActions(dir);
  if (dir.length_bytes <= dir.loaded_length && !marked && !sort_requested) {
    CloseDirFile(dir);
    return SaveOutcome::kUntouched;
  }
  if (marked && !batch && !KeepChanges()) {
    if (const DosError error = DiscardChanges(dir); error != kOk) {
      ShowFileError(error == kSharingConflict
                        ? Quoted(dir.path) + " was changed by another program (left as it is)"
                        : "Error " + std::to_string(error) + " cutting back " + Quoted(dir.path),
                    error, batch);
      return SaveOutcome::kFailed;
    }
    return SaveOutcome::kDiscarded;
  }
  ShowStatus(" Creating Output Pointers ");
  ShowStatus(" Sorting Records ");
  std::vector<std::int32_t> entry_order;
  if (const int code = OrderEntries(dir, order, entry_order); code != kOk) {
    ShowFileError(
        "Error " + std::to_string(code) + " sorting " + Quoted(dir.path) + " (left as it was)",
        static_cast<DosError>(code), batch);
    CloseDirFile(dir);
    return SaveOutcome::kFailed;
  }
  ShowStatus(" Writing New Dir File ");
  std::string failed_dos_path;
  if (const DosError error = WriteSortedDir(dir, entry_order, failed_dos_path); error != kOk) {
    ShowFileError(error == kSharingConflict
                      ? Quoted(dir.path) + " was changed by another program (left as it is)"
                      : "Error " + std::to_string(error) + " writing " + Quoted(failed_dos_path),
                  error, batch);
    CloseDirFile(dir);
    return SaveOutcome::kFailed;
  }
  return SaveOutcome::kRewritten;
}

}  // namespace brmk::bkfiler
