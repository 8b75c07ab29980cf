#pragma once
// State resets and helpers shared by the console's own modules (not for programs).

#include <string>
#include <vector>

namespace brmk {

void ResetVideoState();
void ResetTeletypeState();
void ResetKeyboardState();
void ResetClosingMessage();
// Writes the closing message to standard error and forgets it (FinishConsole, after the
// terminal is restored).
void WriteClosingMessage();
// Present, unless the screen was presented during the current tick.
void PresentAtMostOncePerTick();
// Replaces the type-ahead queue with key codes as GetKey returns them (at most 15 are kept).
void SetTypeAheadQueue(const std::vector<int>& keys);

// The text of BRMK_TYPEAHEAD for key codes, and back (see StartConsole in console.h).
std::string EncodeTypeAhead(const std::vector<int>& keys);
std::vector<int> DecodeTypeAhead(std::string_view text);

}  // namespace brmk
