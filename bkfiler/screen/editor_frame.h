#pragma once
// The frame of the DIR file editor on a cleared screen: its header image (rows 1-5), on which
// a DIR file is loaded.

namespace brmk::bkfiler {

inline constexpr int kEditorHeaderColourImage = 5;
inline constexpr int kEditorHeaderMonoImage = 6;

void DrawEditorFrame();

}  // namespace brmk::bkfiler
