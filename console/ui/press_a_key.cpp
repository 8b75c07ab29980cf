/*
 * Draws the prompt over the current screen, blocks on one key and restores the caller's saved
 * area, whose destructor then finds it already restored and does nothing.
 */
#include "console/ui/press_a_key.h"

namespace brmk {
namespace {

constexpr int kPromptRow = 25;
constexpr int kPromptColumn = 34;
constexpr int kPromptAttribute = 0xF1;  // blinking blue on white
constexpr int kClearedAttribute = 0x07;

}  // namespace

int PressAKey(SavedScreenArea& before, PressAKeyRows rows) {
  if (rows == PressAKeyRows::kCleared) {
    ClearBox(24, 1, 25, kScreenColumns, kClearedAttribute);
  }
  PrintAt(" Press a Key ", kPromptRow, kPromptColumn, kPromptAttribute);
  const int key = WaitKey();
  before.Restore();
  return key;
}

}  // namespace brmk
