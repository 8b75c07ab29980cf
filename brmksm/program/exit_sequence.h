#pragma once
// The normal end of the program (Esc on the main menu, or the end of the batch).

namespace brmk::brmksm {

// Resets the colours, closes every file, clears the screen, leaves a visible cursor at row 3
// and changes back to the start directory.
void ExitSequence();

}  // namespace brmk::brmksm
