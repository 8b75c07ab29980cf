#pragma once
// The single-line field editor: every typed input of the prompt-text editor, of the DIR file
// editor and of the file utility's settings goes through it.

#include <string>

namespace brmk {

// What ends an edit.
enum class LineExit {
  // Every key the field does not take ends it, and so do Left and Backspace in the first
  // column, Right in the last, and a character typed into the last. The edit starts in insert
  // mode when the cursor in force spans at least four scan lines below its first. (The
  // prompt-text editor and the DIR file editor.)
  kAnyOtherKey,
  // Only Enter and Esc end it: the cursor stops at the edges, a character typed into the last
  // column leaves the cursor there, and every other key is ignored. The edit starts in overtype
  // mode. (The settings' path fields.)
  kEnterOrEsc,
};

struct LineEditorOptions {
  // Only digits, "+", "-", ".", "E" and "e" are taken.
  bool numbers_only = false;
  // Letters typed are upper-cased.
  bool upper_case = false;
  LineExit exit = LineExit::kAnyOtherKey;
  // The width of the field, and so the longest text it takes: the text is cut or padded with
  // blanks to it. 0: the text's own length is the width.
  int max_length = 0;
};

// Cursor shapes (scan lines of an 8-line cell) of the two typing modes with kAnyOtherKey.
inline constexpr int kInsertCursorFirst = 3, kInsertCursorLast = 7;
inline constexpr int kOvertypeCursorFirst = 6, kOvertypeCursorLast = 7;
// With kEnterOrEsc the overtype cursor is scan lines 6-7 in colour and 11-12 in monochrome;
// insert mode moves its first line this many lines up.
inline constexpr int kInsertCursorRaiseLines = 6;

// Edits `text` in a one-line field at (row, column), shown in `edit_attribute` while the edit
// runs and in `normal_attribute` after it. Returns the key that ended the edit (a character
// code, or minus the scan code of an extended key); `text` comes back as wide as the field,
// and `active_length` is set to the count of characters up to the last non-blank one.
// Pre: the field is at least one character wide and fits on its row.
int EditLine(std::string& text, int& active_length, const LineEditorOptions& options,
             int normal_attribute, int edit_attribute, int row, int column);

}  // namespace brmk
