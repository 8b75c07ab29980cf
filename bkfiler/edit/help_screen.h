#pragma once
// F1 in the DIR file editor: the key summary (image 3, or 4 on a monochrome display) over the
// whole screen until a key is pressed.

namespace brmk::bkfiler {

inline constexpr int kHelpColourImage = 3;
inline constexpr int kHelpMonoImage = 4;

// Shows the help screen, waits for a key and puts the screen back; returns the key.
int ShowEditorHelp();

}  // namespace brmk::bkfiler
