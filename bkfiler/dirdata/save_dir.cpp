#include "bkfiler/dirdata/save_dir.h"

#include <string>
#include <vector>

#include "bkfiler/dirdata/write_sorted_dir.h"
#include "bkfiler/screen/messages.h"
#include "bkfiler/sort/entry_order.h"
#include "console/console.h"
#include "console/ui/timed_notice.h"
#include "console/ui/yes_no.h"

namespace brmk::bkfiler {

namespace {

constexpr int kQuestionPauseTicks = 5;

std::string Quoted(std::string_view path) {
  return "`" + std::string(path) + "'";
}

// "Changes have been made.  Make these permanent? " with "Y" offered; after a short pause the
// keys typed meanwhile are thrown away and the next key answers, shown. Carrying the changes out
// rewrites the DIR file (and the marks act on files), so only Y or Enter keeps them.
bool KeepChanges() {
  constexpr int kRow = 8;
  constexpr int kColumn = 10;
  constexpr std::string_view kQuestion = "Changes have been made.  Make these permanent? ";
  const int answer_column = kColumn + static_cast<int>(kQuestion.size());
  DiscardKeysFor(kQuestionPauseTicks);
  const YesNoReply reply =
      AskYesNo({{true, true}, kQuestion, kRow, kColumn, 0x0E, answer_column, 0x4F});
  PrintAt(reply.yes ? "Y" : "N", kRow, answer_column, 0x4F);
  return reply.yes;
}

}  // namespace

SaveOutcome SaveOrDiscard(DirFile& dir, const DirSortOrder& order, bool sort_requested, bool batch,
                          const std::function<void(DirFile&)>& carry_out_marks) {
  const bool marked = HasActions(dir);
  if (dir.length_bytes <= dir.loaded_length && !marked && !sort_requested) {
    // The load may have written (the end-of-file mark cut, entries for files on disk).
    if (const DosError error = CloseDirFile(dir); error != kOk) {
      ShowFileError("Error " + std::to_string(error) + " closing " + Quoted(dir.path), error,
                    batch);
      return SaveOutcome::kFailed;
    }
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
  if (marked && carry_out_marks) {
    carry_out_marks(dir);
  }
  ShowStatus(" Creating Output Pointers ");
  ShowStatus(" Sorting Records ");
  EntryReader reader(dir.handle, dir.length_bytes);
  std::vector<std::int32_t> entry_order;
  if (const int code = OrderEntries(dir, order, reader, entry_order); code != kOk) {
    ShowFileError(
        "Error " + std::to_string(code) + " sorting " + Quoted(dir.path) + " (left as it was)",
        static_cast<DosError>(code), batch);
    static_cast<void>(CloseDirFile(dir));
    return SaveOutcome::kFailed;
  }
  ShowStatus(" Writing New Dir File ");
  std::string failed_dos_path;
  if (const DosError error = WriteSortedDir(dir, entry_order, reader, failed_dos_path);
      error != kOk) {
    ShowFileError(error == kSharingConflict
                      ? Quoted(dir.path) + " was changed by another program (left as it is)"
                      : "Error " + std::to_string(error) + " writing " + Quoted(failed_dos_path),
                  error, batch);
    static_cast<void>(CloseDirFile(dir));
    return SaveOutcome::kFailed;
  }
  return SaveOutcome::kRewritten;
}

}  // namespace brmk::bkfiler
