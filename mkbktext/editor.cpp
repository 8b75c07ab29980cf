#include "mkbktext/editor.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/dos_path.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/program_start.h"
#include "common/text.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/ui/saved_area.h"
#include "console/ui/yes_no.h"
#include "mkbktext/line_editor.h"
#include "mkbktext/prompt_file.h"
#include "mkbktext/prompt_table.h"

namespace brmk::mkbktext {
namespace {

// The attributes that differ between the colour and the monochrome display.
struct DisplaySet {
  int title;     // title text, the reset notice, the failed-search notice
  int label;     // "Editing:" and the search box frame
  int main_box;  // the main boxes, the prompts and their answer fields
};
constexpr DisplaySet kColourSet = {0x71, 0x0A, 0x03};
constexpr DisplaySet kMonochromeSet = {0x70, 0x0F, 0x07};

constexpr int kScreenClearAttribute = 0x0F;  // bright white on black
constexpr int kInfoBoxAttribute = 0x0E;      // help and bottom boxes, the path, the record field
constexpr int kEditingAttribute = 0x4E;      // any field while it is being edited
constexpr int kHeaderAttribute = 0x0B;
constexpr int kHeaderValueAttribute = 0x07;
constexpr int kDefaultTextAttribute = 0x0A;
constexpr int kHelpAttribute = 0x03;
constexpr int kNoticeAttribute = 0x70;  // the search-mode line and the command-line message
constexpr int kBlankAttribute = 0x07;
constexpr int kBlinkingExampleAttribute = 0xF0;
constexpr int kBlinkBit = 0x80;

// DrawBox styles.
constexpr int kDoubleHorizontalBox = 3;  // ╒═╕ │ ╘═╛
constexpr int kDoubleVerticalBox = 4;    // ╓─╖ ║ ╙─╜

constexpr int kCommandLineWaitTicks = 126;
constexpr int kResetWaitTicks = 9;
constexpr int kSearchFailedWaitTicks = 36;
constexpr int kRecordFailureWaitTicks = 36;

// The widest text a record's field or its default shows: columns 2 to 79.
constexpr std::size_t kRowTextChars = 78;

const char* const kHelpLines[] = {
    "F1        = Reset ALL to Default    F2         = Text Search.",
    "F3        = Jump to Record #        F4         = Restore Original.",
    "Up        = Back 1 Record.          Dn         = Ahead 1 Record.",
    "PgUp      = Back 10 records.        PgDn       = Ahead 10 records.",
    "Ctrl-PgUp = Beginning of File.      Ctrl-PgDn  = End of File.",
    "ESC       = Exit Program",
};

struct Editor {
  std::string path;
  DisplaySet colours = kColourSet;
  PromptTable table;
  FileHandle file = kNoHandle;
  int current = 0;        // 0-based: record current + 1
  int last_exit_key = 0;  // the exit key of the last field edit
  // The screen and cursor the editor found, put back when it leaves.
  std::optional<SavedScreenArea> start_screen;
};

std::string RightAligned(std::string_view text, std::size_t width) {
  if (text.size() >= width) {
    return std::string(text.substr(text.size() - width));
  }
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string NumberText(int value, std::size_t width) {
  return RightAligned(std::to_string(value), width);
}

void ClearEditRows() {
  ClearBox(9, 2, 10, 79, kBlankAttribute);
}

void DrawMainBox(const Editor& editor) {
  DrawBox(6, 1, 11, 80, kDoubleHorizontalBox, editor.colours.main_box);
  PrintAt("\xC3" + std::string(78, '\xC4') + "\xB4", 8, 1, editor.colours.main_box);
}

void DrawFrame(const Editor& editor) {
  SetColor(15, 0);  // kScreenClearAttribute
  Cls();
  DrawBox(1, 1, 3, 80, kDoubleHorizontalBox, editor.colours.main_box);
  PrintAt("                          MKBKTEXT - BRMKTEXT Editor                          ", 2, 2,
          editor.colours.title);
  DrawMainBox(editor);
  DrawBox(15, 1, 22, 80, kDoubleVerticalBox, kInfoBoxAttribute);
  DrawBox(23, 1, 25, 80, kDoubleHorizontalBox, kInfoBoxAttribute);
}

// Row 5: "Editing:" and the path, centred; a path too long for the row is cut at column 80.
void DrawPathLine(const Editor& editor) {
  int column = std::max(1, (72 - static_cast<int>(editor.path.size())) / 2);
  PrintAt("Editing:", 5, column, editor.colours.label);
  int room_chars = kScreenColumns - (column + 9) + 1;
  PrintAt(std::string_view(editor.path).substr(0, static_cast<std::size_t>(room_chars)), 5,
          column + 9, kInfoBoxAttribute);
}

void DrawHeaderAndHelp() {
  PrintAt("Record No.:   1          Maximum Length: 60               Justify: Left", 7, 5,
          kHeaderAttribute);
  int row = 16;
  for (const char* line : kHelpLines) {
    PrintAt(line, row++, 8, kHelpAttribute);
  }
}

// Exit statuses: the file was edited (or the SysOp chose not to create it); it could not be
// opened or brought to its full size; no file was named.
constexpr int kEdited = 0;
constexpr int kNotOpened = 1;
constexpr int kNoFileNamed = 2;

// Puts the start-up screen and cursor back (the cursor one row up, as the command interpreter
// goes on from the line below it), and empties the keyboard. Returns `exit_status`.
int Leave(Editor& editor, int exit_status) {
  if (editor.file != kNoHandle) {
    // Each record was written in one write when it was left; the file routines hold no data
    // back, so the close has nothing left to report.
    static_cast<void>(CloseFile(editor.file));
  }
  editor.start_screen->RestoreForCommandLine();
  FlushKeys();
  return exit_status;
}

// The ANSI create prompt; true when the user wants the file created: Y, or Enter on the Y
// shown. Esc and every other key answer No.
bool AskToCreate(const Editor& editor) {
  Locate(7, 10);
  WriteTeletype("\x1b[1;32;40m`" + editor.path + "' not found! \x1b[1;33mCreate it now (y/n)? " +
                "\x1b[1;33;41mY\x1b[D\x1b[0m");
  return AnswersYes({.default_yes = true, .strict = true}, WaitKey());
}

void ShowCommandLineMessage() {
  PrintAt("Invalid Command line!   Example: MKBKTEXT c:\\brmk\\brmktext", 7, 11, kNoticeAttribute);
  PaintBox(7, 53, 7, 68, kBlinkingExampleAttribute);
  WaitTicks(kCommandLineWaitTicks);
}

// A file that cannot be opened or brought to size: the notice on row 7, then the program ends;
// the closing message repeats it with the path and the host path that was tried.
void ShowFileFailure(const Editor& editor, std::string_view what, int error) {
  PrintAt(std::string(what) + " (error " + std::to_string(error) + ").", 7, 11, kNoticeAttribute);
  SetClosingMessage({"mkbktext: " + std::string(what) + " " + editor.path + " (error " +
                     std::to_string(error) + ")"});
  AddClosingLine(HostPathNote(editor.path));
  ErrorTone();
  WaitTicks(kCommandLineWaitTicks);
}

// A record that cannot be read or written: a notice on the free row 12, a tone and a pause; the
// editor then goes on.
void ShowRecordFailure(std::string_view doing, int record_number, int error) {
  const std::string text = "Unable to " + std::string(doing) + " record " +
                           std::to_string(record_number) + " (error " + std::to_string(error) +
                           ").";
  PrintAt(text, 12, (kScreenColumns - static_cast<int>(text.size())) / 2 + 1, kNoticeAttribute);
  ErrorTone();
  WaitTicks(kRecordFailureWaitTicks);
  ClearBox(12, 1, 12, kScreenColumns, kScreenClearAttribute);
}

// Writes the stored default of record n, saying so when it fails.
void RestoreDefault(const Editor& editor, int record_number) {
  if (int error = WriteStoredDefault(editor.file, editor.table, record_number); error != kOk) {
    ShowRecordFailure("write", record_number, error);
  }
}

// Steps 1-6 of the record loop for record n: show it, edit it, write it back normalised.
// Returns the exit key.
int VisitRecord(Editor& editor, int record_number) {
  PromptRecord record = RecordOf("");
  const int read_error = ReadPromptRecord(editor.file, record_number, record);
  if (read_error != kOk) {
    ShowRecordFailure("read", record_number, read_error);
  }
  const std::size_t max_chars = static_cast<std::size_t>(editor.table.MaxLength(record_number));
  const bool right = IsRightJustified(record_number);

  std::string text =
      TrimRight(std::string_view(reinterpret_cast<const char*>(record.data()), kRowTextChars));
  text.resize(max_chars, ' ');
  const std::string shown = text;

  ClearEditRows();
  PrintAt(NumberText(record_number, 3), 7, 17, kHeaderValueAttribute);
  PrintAt(NumberText(static_cast<int>(max_chars), 2), 7, 46, kHeaderValueAttribute);
  PrintAt(right ? "Right" : "Left ", 7, 72, kHeaderValueAttribute);
  std::string default_text(DefaultText(record_number));
  if (right) {
    default_text = RightAligned(default_text, max_chars);
  }
  PrintAt(std::string_view(default_text).substr(0, kRowTextChars), 9, 2, kDefaultTextAttribute);

  int active_length = 0;
  int exit_key = EditLine(text, active_length, {}, kInfoBoxAttribute, kEditingAttribute, 10, 2);
  editor.last_exit_key = exit_key;

  if (right) {
    std::size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : TrimRight(text.substr(first));
    text = RightAligned(text, max_chars);
  }
  // After a failed read the field showed blanks, not the record: it is written only when the
  // SysOp typed something there, so that leaving it never blanks a record.
  if (read_error == kOk || text != shown) {
    if (int error =
            WritePromptRecord(editor.file, record_number, RecordOf(text.substr(0, max_chars)));
        error != kOk) {
      ShowRecordFailure("write", record_number, error);
    }
  }
  return exit_key;
}

// F3: a record number typed in a three-digit field.
void Jump(Editor& editor) {
  ClearEditRows();
  PrintAt("Jump to which record #:", 9, 3, editor.colours.main_box);
  std::string field(3, ' ');
  int active_length = 0;
  editor.last_exit_key = EditLine(field, active_length, {.numbers_only = true},
                                  editor.colours.main_box, kEditingAttribute, 9, 27);
  int value = IntegerValue(field);
  if (value >= 1 && value <= kPromptRecordCount) {
    editor.current = value - 1;
  }
}

// F1: every record back to its default, after a "Y" typed, or Enter on the "Y" the field
// holds. Esc, and every other key that ends the field, answer No.
void ResetAll(Editor& editor) {
  ClearEditRows();
  PrintAt("Reset *all* records to the default (y/n)?", 9, 3, editor.colours.main_box);
  FlushKeys();
  std::string field = "Y";
  int active_length = 0;
  editor.last_exit_key = EditLine(field, active_length, {.upper_case = true},
                                  editor.colours.main_box, kEditingAttribute, 9, 45);
  if (!AnswersYes({.default_yes = field == "Y", .strict = true}, editor.last_exit_key)) {
    return;
  }
  ClearEditRows();
  PrintAt("Resetting all records to default.  Please wait...", 9, 16, editor.colours.title);
  WaitTicks(kResetWaitTicks);
  for (int n = 1; n <= kPromptRecordCount; ++n) {
    if (int error = WriteStoredDefault(editor.file, editor.table, n); error != kOk) {
      ShowRecordFailure("write", n, error);
      return;
    }
  }
}

bool RecordContains(const Editor& editor, int record_number, const std::string& needle) {
  PromptRecord record = RecordOf("");
  // A record that cannot be read is searched as blanks (it holds no search text).
  static_cast<void>(ReadPromptRecord(editor.file, record_number, record));
  std::string upper =
      ToUpperAscii(std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
  return upper.find(needle) != std::string::npos;
}

// F2: asks for a text and steps through the records that hold it, then returns to the record
// on which the search began.
void TextSearch(Editor& editor) {
  const int start_record = editor.current;
  // The cursor is left as the search leaves it: its shape carries the typing mode on.
  SavedScreenArea saved_rows({13, 1, 22, kScreenColumns}, SavedCursor::kLeftAlone);
  ClearBox(13, 1, 22, kScreenColumns, kBlankAttribute);
  DrawBox(13, 1, 16, kScreenColumns, kDoubleVerticalBox, editor.colours.label);
  PrintAt("Enter text to find:", 14, 3, editor.colours.main_box);

  bool new_search = true;
  while (new_search) {
    new_search = false;
    ClearBox(15, 2, 15, 78, kBlankAttribute);
    std::string field(40, ' ');
    int active_length = 0;
    editor.last_exit_key = EditLine(field, active_length, {.upper_case = true},
                                    editor.colours.main_box, kEditingAttribute, 14, 23);
    std::string needle = ToUpperAscii(field.substr(0, static_cast<std::size_t>(active_length)));
    if (needle.empty()) {
      break;
    }
    if (needle.back() == '^') {
      needle.back() = ' ';
    }
    // The blinking run covers the cell after the text as well.
    PaintBox(14, 23, 14, 23 + static_cast<int>(needle.size()), editor.colours.main_box | kBlinkBit);

    bool matched = false;
    bool stop = false;
    for (int n = 1; n <= kPromptRecordCount && !stop && !new_search; ++n) {
      if (IsHidden(n) || !RecordContains(editor, n, needle)) {
        continue;
      }
      matched = true;
      editor.current = n - 1;
      PrintAt("ESC  = Exit search mode;   ENTER  = Repeats Search", 15, 13, kNoticeAttribute);
      int exit_key = VisitRecord(editor, n);
      if (exit_key == key::kF4) {
        RestoreDefault(editor, n);
        --n;  // the restored record is examined again
      } else if (exit_key == key::kEsc) {
        stop = true;
      } else if (exit_key == key::kF2) {
        new_search = true;
      }
    }
    if (!matched) {
      PrintAt("Search Failed to locate requested text.", 15, 20, editor.colours.title);
      WaitTicks(kSearchFailedWaitTicks);
    }
  }

  saved_rows.Restore();
  editor.current = start_record;
}

int Wrapped(int record_index) {
  return (record_index % kPromptRecordCount + kPromptRecordCount) % kPromptRecordCount;
}

// Moves off a hidden record: upward after Up and PgUp, downward after any other key.
void Land(Editor& editor) {
  int step = (editor.last_exit_key == key::kUp || editor.last_exit_key == key::kPgUp) ? -1 : 1;
  while (IsHidden(editor.current + 1)) {
    editor.current = Wrapped(editor.current + step);
  }
}

// The record loop; returns when the user leaves with ESC.
void RecordLoop(Editor& editor) {
  for (;;) {
    switch (VisitRecord(editor, editor.current + 1)) {
      case key::kUp:
        editor.current = Wrapped(editor.current - 1);
        break;
      case key::kDown:
      case key::kEnter:
        editor.current = Wrapped(editor.current + 1);
        break;
      case key::kPgUp:
        editor.current = editor.current - 10 < 0 ? kPromptRecordCount - 1 : editor.current - 10;
        break;
      case key::kPgDn:
        editor.current = editor.current + 10 >= kPromptRecordCount ? 0 : editor.current + 10;
        break;
      case key::kCtrlPgUp:
        editor.current = 0;
        break;
      case key::kCtrlPgDn:
        editor.current = kPromptRecordCount - 1;
        break;
      case key::kF1:
        ResetAll(editor);
        break;
      case key::kF2:
        TextSearch(editor);
        break;
      case key::kF3:
        Jump(editor);
        break;
      case key::kF4:
        RestoreDefault(editor, editor.current + 1);
        break;
      case key::kEsc:
        return;
      default:
        break;
    }
    Land(editor);
  }
}

}  // namespace

std::string PathFromCommandTail(std::string_view command_tail) {
  std::string_view path = WithoutLeadingBlanks(command_tail);
  path = path.substr(0, path.find_last_not_of(" \t") + 1);
  return ToUpperAscii(CommandLinePath(path));
}

int RunEditor(std::string_view command_tail) {
  Editor editor;
  if (IsMonochromeKind(DisplayKind())) {
    editor.colours = kMonochromeSet;
  }
  editor.start_screen.emplace();
  editor.path = PathFromCommandTail(command_tail);
  bool exists = !editor.path.empty() && FileExists(editor.path);

  DrawFrame(editor);
  if (!exists) {
    if (editor.path.empty()) {
      ShowCommandLineMessage();
      SetClosingMessage({"mkbktext: no prompt-text file named",
                         "Usage: mkbktext PATH-OF-BRMKTEXT (mkbktext --help tells more)"});
      return Leave(editor, kNoFileNamed);
    }
    if (!AskToCreate(editor)) {
      return Leave(editor, kEdited);
    }
    // The prompt may run past row 7 with a long path: clear what is left of it.
    ClearBox(7, 1, 7, kScreenColumns, kScreenClearAttribute);
    DrawMainBox(editor);
  }

  DrawPathLine(editor);
  if (int error = OpenOrCreateFile(editor.path, editor.file); error != kOk) {
    editor.file = kNoHandle;
    ShowFileFailure(editor, "Unable to open the file", error);
    return Leave(editor, kNotOpened);
  }
  DrawHeaderAndHelp();
  if (int error = BringToSize(editor.file, editor.table); error != kOk) {
    ShowFileFailure(editor, "Unable to complete the file", error);
    return Leave(editor, kNotOpened);
  }
  editor.current = 0;
  RecordLoop(editor);
  return Leave(editor, kEdited);
}

}  // namespace brmk::mkbktext
