/*
 * Paints an index build's progress at fixed screen positions. StartIndexProgress clears the area,
 * the callbacks of IndexProgressOnScreen then overwrite it as the build advances, and
 * FinishIndexProgress closes it. That last call also clears the shared program state that marks
 * users as added or renamed, so it belongs after a successful build only.
 */
#include "brmksm/maintenance/index_progress.h"

#include <string>

#include "brmksm/maintenance/maintenance_notices.h"
#include "brmksm/program/program_state.h"
#include "console/console.h"

namespace brmk::brmksm {

namespace {

constexpr int kCompletedTicks = 24;

int IndexAttribute(IndexScreenForm form) {
  if (Program().monochrome) {
    return ColourAttribute(7, 0);
  }
  return form == IndexScreenForm::kAlone ? ColourAttribute(14, 1) : ColourAttribute(1, 7);
}

}  // namespace

void DrawWorkingLine() {
  const int attribute = Program().monochrome ? 0x07 : 0x70;
  ClearBox(23, 10, 24, 70, attribute);
  PrintAt(std::string(69, '\xC4'), 24, 6, attribute);
}

void StartIndexProgress(IndexScreenForm form) {
  ClearBox(18, 6, 21, 74, Program().attributes.field);
  if (form == IndexScreenForm::kAlone) {
    DrawWorkingLine();
  }
  PrintAt("Reading Users...", 18, 23, IndexAttribute(form));
}

UserIndexProgress IndexProgressOnScreen(IndexScreenForm form) {
  const int attribute = IndexAttribute(form);
  return {.sorting = [attribute] { PrintAt("  Sorting ...", 18, 39, attribute); },
          .writing =
              [attribute] {
                // The 20 blanks stretch the text over columns 10 to 52, which wipes "Reading
                // Users..." (from column 23) and "  Sorting ..." (columns 39 to 51).
                PrintAt("Writing Index files ..." + std::string(20, ' '), 18, 10, attribute);
                PrintAt("Indexing: ", 19, 10, attribute);
              },
          .letter =
              [attribute](char letter) {
                // Each letter takes two columns after the ten-character "Indexing: ": A lands at
                // column 20, Z at 20 + 2 * 25 = 70.
                PrintAt(std::string(1, letter) + " ", 19, 20 + 2 * (letter - 'A'), attribute);
              }};
}

void FinishIndexProgress() {
  PrintAt(" Indexing Completed! ", 21, 31, Program().monochrome ? 0x70 : 0x4E);
  if (!Program().batch_mode) {
    WaitTicks(kCompletedTicks);
  }
  Program().added_users.clear();
  Program().name_changed = false;
}

void ShowAliasLine(int row) {
  PrintAt("    Creating Alias Name Index File :                 ", row, 21,
          Program().attributes.field);
}

void ShowAliasCount(int row, std::int64_t count) {
  PrintAt(CountText(count), row, 57, Program().attributes.field);
}

}  // namespace brmk::brmksm
