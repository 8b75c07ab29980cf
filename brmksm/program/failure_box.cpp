/*
 * Records a failure the program survives for the end of the run, then shows it over the current
 * screen until a key is pressed.
 */
#include "brmksm/program/failure_box.h"

#include <optional>
#include <string>

#include "brmksm/program/program_state.h"
#include "console/console.h"
#include "console/ui/press_a_key.h"
#include "console/ui/saved_area.h"

namespace brmk::brmksm {
namespace {

constexpr ScreenRect kBox{10, 8, 14, 73};
constexpr int kTextRow = 12;

}  // namespace

void ShowFailureBox(std::string_view text) {
  ProgramState& state = Program();
  state.warnings.emplace_back(text);
  AddClosingLine(std::string(text));
  // Saved before the box is drawn, while the covered text is still there.
  SavedScreenArea screen(kWholeScreen);
  const int attribute = state.monochrome ? 0x70 : ColourAttribute(15, 4);
  ClearBox(kBox.row1, kBox.column1, kBox.row2, kBox.column2, attribute);
  DrawBox(kBox.row1, kBox.column1, kBox.row2, kBox.column2, 1, attribute);
  const auto length = static_cast<int>(text.size());
  // On 80 columns, 62 characters start at column 10 and end at 71, inside the frame at 8 and 73.
  PrintAt(text, kTextRow, (kScreenColumns - length) / 2 + 1, attribute);
  Locate(std::nullopt, std::nullopt, false);
  ErrorTone();
  PressAKey(screen, PressAKeyRows::kKept);
}

}  // namespace brmk::brmksm
