#pragma once
// A GIF picture drawn on the 80 x 25 screen when no viewer is configured: `chafa` (when it is
// installed) turns it into block characters in 16 foreground and 8 background colours, which
// are read back and laid into the screen's cells, so that the picture is part of the screen
// like any other and stays until a key is pressed.

#include <string>
#include <string_view>

namespace brmk::bkfiler {

// Draws the picture at `host_path` and waits for a key with "Press a Key"; false (nothing
// shown) when chafa is not installed or cannot read it.
bool ShowPicture(const std::string& host_path);

// Lays chafa's output (UTF-8 block characters and the SGR colour sequences of its 16/8 mode)
// into the screen from row 1, column 1, at most `rows` rows; other sequences are skipped.
void PaintSymbols(std::string_view output, int rows);

}  // namespace brmk::bkfiler
