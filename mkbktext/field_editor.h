#pragma once
// The single-line field editor: every typed input of the prompt-text editor, and of the DIR
// file editor, goes through it.

#include <string>

namespace brmk {

// The flags of a field: numbers-only takes only digits, "+", "-", ".", "E" and "e"; upper-case
// upper-cases the letters typed.
struct FieldFlags {
  bool numbers_only = false;
  bool upper_case = false;
};

// Cursor shapes (scan lines of an 8-line cell) of the two typing modes. An edit starts in
// insert mode when the cursor in force spans at least four scan lines below its first.
inline constexpr int kInsertCursorFirst = 3, kInsertCursorLast = 7;
inline constexpr int kOvertypeCursorFirst = 6, kOvertypeCursorLast = 7;

// Edits `text` in a field of text.size() cells at (row, column), shown in `edit_attribute`
// while the edit runs and in `normal_attribute` after it. Returns the key that ended the edit
// (a character code, or minus the scan code of an extended key); `text` keeps its width, and
// `active_length` is set to the count of characters up to the last non-blank one.
// Pre: text is not empty and the field fits on its row.
int EditField(std::string& text, int& active_length, FieldFlags flags, int normal_attribute,
              int edit_attribute, int row, int column);

}  // namespace brmk
