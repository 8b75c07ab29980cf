/*
 * Puts one entry of the DIR file on the editing rows and, when it is left, compares the rows with
 * a baseline to decide whether it must be stored. Showing an entry keeps its lines as read, for
 * restoring, and its trimmed rows as that baseline. A changed entry is appended under its own
 * number, a new one under the number after the last. An entry must be left before another is
 * shown, since showing clears the rows.
 */
#include "bkfiler/edit/entry_display.h"

#include <string>
#include <vector>

#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/locate_file.h"
#include "bkfiler/fileops/archive_kind.h"
#include "bkfiler/program_state.h"
#include "bkfiler/screen/editor_screen.h"
#include "bkfiler/screen/entry_rows.h"
#include "bkfiler/screen/messages.h"
#include "common/files.h"
#include "common/text.h"
#include "console/console.h"
#include "console/ui/screen_cells.h"

namespace brmk::bkfiler {

namespace {

constexpr int kStoreToneHz = 1250;
constexpr int kStoreToneTicks = 2;
constexpr std::string_view kPlaceholderName = "FILENAME.$$$";
// The keys the editor types for itself when it shows an entry: Ctrl-U, and Alt-F1 (a NUL and
// its scan code).
constexpr std::string_view kUpdateKey = "\x15";
// The length is given because a view made from the literal alone would end at the leading NUL and
// be empty.
constexpr std::string_view kInsertDizKey{"\0\x68", 2};

std::string NameOf(const std::string& file_line) {
  return TrimRight(FittedText(file_line, kFileNameColumns));
}

// Fitting the line to the full compared width first keeps substr in range for a line that stops
// before the description.
bool DescribedAsMissing(const std::string& file_line) {
  return FittedText(file_line, kDescriptionColumn - 1 + kNoDescription.size())
             .substr(kDescriptionColumn - 1) == kNoDescription;
}

void ShowStoreError(const EntryEditor& editor, DosError error) {
  ShowFileError(error == kSharingConflict
                    ? "`" + editor.dir->path + "' was changed by another program: not stored"
                    : "Error " + std::to_string(error) + " writing `" + editor.dir->path + "'",
                error, /*batch=*/false);
}

// The rows as they now stand become what a later change is measured against.
void TakeBaseline(EntryEditor& editor) {
  editor.baseline = TrimmedEntryRows();
  editor.row = kFileLineRow;
  editor.column = 1;
}

}  // namespace

// `entry` must lie between 1 and the entry count, as the result of CurrentEntry is used unchecked;
// `current` and `adding` must be set before that call.
void ShowEntry(EntryEditor& editor, int entry) {
  ClearEntryRows();
  editor.current = entry;
  editor.adding = false;
  editor.automatic_diz = false;
  std::vector<std::string> lines;
  if (const DosError error = ReadEntryLines(*editor.dir, entry, lines); error != kOk) {
    ShowFileError("Error " + std::to_string(error) + " reading `" + editor.dir->path + "'", error,
                  /*batch=*/false);
  }
  editor.loaded_lines = lines;
  ShowEntryNumber(entry);
  ShowMarks(*CurrentEntry(editor), editor.place.conference, editor.place.dir_number);
  const std::string file_line = lines.empty() ? std::string() : lines.front();
  const std::string name = NameOf(file_line);
  const std::string path = PathInDirectory(editor.place.download_path, name);
  const bool exists =
      IsPlainFileName(name) && !editor.place.download_path.empty() && FileExists(path);
  ShowNotInDownloadPath(!exists);
  if (exists) {
    std::string keys(kUpdateKey);
    if (DescribedAsMissing(file_line) && IsArchive(KindOfFile(path))) {
      keys += kInsertDizKey;
      editor.automatic_diz = true;
    }
    // Only queued here: the key loop reads them after the baseline is taken, so what they write on
    // the rows counts as a change.
    StuffKeys(keys);
  }
  WriteEntryLines(lines);
  TakeBaseline(editor);
  // Printed after the baseline was taken, so the rows already differ from it and the text is
  // stored on leaving, even if no key was pressed.
  if (TrimRight(EntryRow(kFileLineRow).substr(kDescriptionStartColumn - 1)).empty()) {
    PrintKeepingAttributes(kNoDescription, kFileLineRow, kDescriptionStartColumn);
  }
}

void ShowNewEntry(EntryEditor& editor) {
  ClearEntryRows();
  editor.adding = true;
  editor.automatic_diz = false;
  editor.loaded_lines = {std::string(kPlaceholderLine)};
  WriteEntryLines(editor.loaded_lines);
  TakeBaseline(editor);
}

void RestoreEntry(EntryEditor& editor) {
  ClearEntryRows();
  WriteEntryLines(editor.loaded_lines);
  TakeBaseline(editor);
}

bool LeaveEntry(EntryEditor& editor) {
  ProgramState& state = Program();
  if (editor.adding) {
    editor.adding = false;
    const std::vector<std::string> lines = EntryLinesOnScreen();
    // The last entry, or 0 in an empty file, is where the editor goes on when the new entry is
    // dropped or cannot be stored.
    editor.current = EntryCount(editor);
    if (lines.empty() || NameOf(lines.front()) == kPlaceholderName) {
      return true;
    }
    if (const DosError error = AppendEntry(*editor.dir, EntryCount(editor) + 1, lines);
        error != kOk) {
      ShowStoreError(editor, error);
      return true;
    }
    state.dirs_changed = true;
    ShowEntryCount(EntryCount(editor));
    editor.current = 1;
    return true;
  }
  const DirEntry* entry = CurrentEntry(editor);
  // The rows themselves are compared, so an edit taken back by hand is no change.
  if (entry == nullptr || TrimmedEntryRows() == editor.baseline) {
    return false;
  }
  Tone(kStoreToneHz, kStoreToneTicks);
  state.dirs_changed = true;
  editor.sort_requested = false;
  if (entry->action == kDeleteAction) {
    return false;
  }
  std::vector<std::string> lines = EntryLinesOnScreen();
  // Lines beyond the 16 the screen shows stay with the entry, after the edited ones.
  std::vector<std::string> beyond;
  // A failed read skips the append, so the lines beyond the screen are not lost. If an entry of 20
  // lines is edited down to 10 on the screen, 10 + 4 = 14 are stored.
  DosError error = ReadLinesAfterShown(*editor.dir, editor.current, beyond);
  if (error == kOk) {
    lines.insert(lines.end(), beyond.begin(), beyond.end());
    error = AppendEntry(*editor.dir, editor.current, lines);
  }
  if (error != kOk) {
    ShowStoreError(editor, error);
  }
  return false;
}

}  // namespace brmk::bkfiler
