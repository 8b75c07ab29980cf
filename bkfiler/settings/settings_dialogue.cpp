/*
 * Asks for the program's defaults one after the other and stores them. EditDefaults works on a
 * copy of the settings and has helpers fill it: AskSortOrder and AskSwitch go through AskKey,
 * where an answer rule turns the key into the new value, while AskPath runs the line editor. Only
 * after the last question does the copy replace the settings in Program() and go to the settings
 * file.
 */
#include "bkfiler/settings/settings_dialogue.h"

#include <string>
#include <string_view>

#include "bkfiler/program_state.h"
#include "bkfiler/screen/list_frame.h"
#include "bkfiler/screen/messages.h"
#include "bkfiler/settings/settings_answers.h"
#include "bkfiler/start/program_files.h"
#include "common/text.h"
#include "console/console.h"
#include "console/ui/saved_area.h"
#include "mkbktext/line_editor.h"

namespace brmk::bkfiler {

namespace {

constexpr int kPromptColumn = 10;
constexpr int kPromptAttribute = 0x0E;
constexpr int kCurrentValueAttribute = 0x4F;
constexpr int kAnswerAttribute = 0x0A;
constexpr int kHintAttribute = 0x4E;
constexpr int kPathFieldAttribute = 0x70;
constexpr int kPathColumns = 35;
constexpr int kDirectionPauseTicks = 12;
constexpr int kClosingPauseTicks = 6;

constexpr std::string_view kMethodHint = " (1) Filename   (2) File Size   (3) File Date ";
constexpr std::string_view kDirectionPrompt =
    "Select sort direction: 0=Ascending or 1=Descending? ";

struct Hint {
  std::string_view text;  // empty: none
  int row = 0, column = 0;
};

// The answer column is a screen column given by hand and does not follow the text, so a reworded
// prompt needs a new one. The first question has 45 characters from column 10 on, which puts its
// answer at 55.
struct Prompt {
  std::string_view text;
  int row = 0;
  int answer_column = 0;
};

void ShowHint(const Hint& hint) {
  if (!hint.text.empty()) {
    PrintAt(hint.text, hint.row, hint.column, kHintAttribute);
  }
}

void RemoveHint(const Hint& hint) {
  // Without this test an empty hint would give a box whose last column lies left of its first.
  if (!hint.text.empty()) {
    ClearBox(hint.row, hint.column, hint.row, hint.column + static_cast<int>(hint.text.size()) - 1,
             7);
  }
}

// One key question: the prompt, the value in force with the cursor on it, one key read (letters
// upper-cased, nothing echoed), and the value that `answer` makes of it shown in its place.
template <typename Answer>
int AskKey(const Prompt& prompt, const Hint& hint, int value, const Answer& answer,
           std::string (*shown)(int)) {
  ShowHint(hint);
  PrintAt(prompt.text, prompt.row, kPromptColumn, kPromptAttribute);
  PrintAt(shown(value), prompt.row, prompt.answer_column, kCurrentValueAttribute);
  Locate(prompt.row, prompt.answer_column, true);
  int key = WaitKey();
  // Only a to z are folded, because the answer rules compare with capitals such as 'N'; other key
  // codes pass unchanged.
  if (key >= 'a' && key <= 'z') {
    key -= 'a' - 'A';
  }
  // The rule gets the old value too and returns it for a key that decides nothing: with method 2
  // in force, Enter keeps 2, while "7" is out of range and gives 1.
  value = answer(key, value);
  PrintAt(shown(value), prompt.row, prompt.answer_column, kAnswerAttribute);
  RemoveHint(hint);
  return value;
}

std::string ShownNumber(int value) {
  return std::to_string(value);
}

std::string ShownSwitch(int value) {
  return value != 0 ? "Y" : "N";
}

// Asks for the method and then the direction of one sort order, and changes `order` in place.
void AskSortOrder(std::string_view method_prompt, int answer_column, DirSortOrder& order,
                  bool first) {
  if (!first) {
    // The three sort orders share rows 5 to 8, so the questions and answers of the previous one
    // must go first. For the first order the new frame has left them empty. Columns 5 to 77 stay
    // clear of the frame.
    ClearBox(5, 5, 8, 77, 7);
  }
  order.method = AskKey({method_prompt, 5, answer_column}, {kMethodHint, 8, 17}, order.method,
                        SortMethodAnswer, ShownNumber);
  order.direction =
      AskKey({kDirectionPrompt, 7, 62}, {}, order.direction, SortDirectionAnswer, ShownNumber);
  // Without this pause the next order would clear the direction just answered before it could be
  // read.
  WaitTicks(kDirectionPauseTicks);
}

// AskKey works with int, so the switch goes in as 0 or 1 and is turned back at the end; the lambda
// fits SwitchAnswer to that form.
bool AskSwitch(const Prompt& prompt, const Hint& hint, bool value) {
  return AskKey(
             prompt, hint, value ? 1 : 0,
             [](int key, int current) { return SwitchAnswer(key, current != 0) ? 1 : 0; },
             ShownSwitch) != 0;
}

// A path edited in place in a field of 35 columns; Enter and Esc both end it, keeping the text.
std::string AskPath(const Prompt& prompt, const Hint& hint, const std::string& value) {
  ShowHint(hint);
  PrintAt(prompt.text, prompt.row, kPromptColumn, kPromptAttribute);
  // The field takes exactly 35 columns: a shorter path is padded with blanks and a longer one is
  // cut to fit.
  std::string text = FittedText(value, kPathColumns);
  int active_length = 0;
  LineEditorOptions options;
  options.exit = LineExit::kEnterOrEsc;
  options.max_length = kPathColumns;
  // Neither the exit key nor active_length is looked at: the result is the whole field without its
  // trailing blanks, so an untouched path comes back as it stood there.
  static_cast<void>(EditLine(text, active_length, options, kAnswerAttribute, kPathFieldAttribute,
                             prompt.row, prompt.answer_column));
  // Needed before the next question: the archive utility's hint stands on row 15, where the prompt
  // for the GIF viewer is printed.
  RemoveHint(hint);
  return TrimRight(text);
}

void SaveSettings(const Settings& settings) {
  const std::string path = ProgramFileToWrite(kSettingsFileName);
  // An empty path means that no place to write was found. It is reported as kPathNotFound, and the
  // message then shows the bare file name.
  const DosError error = path.empty() ? kPathNotFound : WriteSettings(path, settings);
  if (error != kOk) {
    const std::string shown = path.empty() ? std::string(kSettingsFileName) : path;
    ShowFileError("Error " + std::to_string(error) + " writing `" + shown + "'", error, false);
  }
}

}  // namespace

Flow EditDefaults() {
  const SavedScreenArea before;
  DrawScreenFrame();
  PrintAt(" Configure BKFILER Defaults ", 2, 26, 3);
  Settings settings = Program().settings;
  AskSortOrder("Select sorting method for DIR Files (1,2,3): ", 55, settings.dir_order, true);
  AskSortOrder("Select sorting method for PUBLIC U/L DIR (1,2,3): ", 60,
               settings.public_upload_order, false);
  AskSortOrder("Select sorting method for PRIVATE U/L DIR (1,2,3): ", 60,
               settings.private_upload_order, false);
  settings.allow_extended_memory =
      AskSwitch({"Allow BKFILER to use Ems/Xms (if present) ? ", 9, 54},
                {" Enter `Y' to ALLOW Ems/Xms use or `N' to Disapprove ", 12, 14},
                settings.allow_extended_memory);
  settings.backup_before_editing =
      AskSwitch({"Create a backup DIR File before editing? ", 11, 51},
                {" Enter `Y' to create a Backup DIR File or `N' to NOT create a Backup ", 14, 6},
                settings.backup_before_editing);
  settings.archive_utility = AskPath(
      {"Path & Name of Archive Utility? ", 13, 43},
      {" Enter the Path & Name of your Archive Shell Utility ", 15, 14}, settings.archive_utility);
  settings.gif_viewer =
      AskPath({"Path & Name of GIF View Utility? ", 15, 44},
              {" Enter the Path & Name of your GIF Viewing Utility ", 17, 15}, settings.gif_viewer);
  Locate(std::nullopt, std::nullopt, false);
  // Set before saving, so the new settings hold for the rest of this run even if the file cannot
  // be written; SaveSettings reports the error and does not undo them.
  Program().settings = settings;
  SaveSettings(settings);
  WaitTicks(kClosingPauseTicks);
  return kBackToMenu;
}

}  // namespace brmk::bkfiler
