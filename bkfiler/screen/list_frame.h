#pragma once
// The frame of the lists and dialogues: the screen cleared, a frame of double horizontal and
// single vertical lines round the whole screen in attribute 1, and a title centred on row 2 in
// the status attribute.

#include <string_view>

namespace brmk::bkfiler {

void DrawListFrame(std::string_view title);

// The same frame on a cleared screen, without a title.
void DrawScreenFrame();

// The key line of a pick list: `text` centred on row 24, the row inside the frame painted in the
// status attribute.
void ShowListKeys(std::string_view text);

}  // namespace brmk::bkfiler
