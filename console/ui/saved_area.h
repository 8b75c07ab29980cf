#pragma once
// A saved screen area: the cells of a rectangle, and the cursor, taken when it is made and put
// back when it goes out of scope (or earlier, once). Dialogues and message boxes that draw over
// a screen hold one for as long as they are shown. An exception that unwinds through the scope
// (a headless test whose keys have run out) leaves the screen as it found it, to be looked at.

#include <cstdint>
#include <vector>

#include "console/console.h"

namespace brmk {

// A rectangle of the screen, rows and columns 1-based, corners included.
struct ScreenRect {
  int row1 = 1, column1 = 1, row2 = kScreenRows, column2 = kScreenColumns;
};
inline constexpr ScreenRect kWholeScreen{};

// Whether the cursor comes back with the cells. A screen whose cursor shape carries state (the
// single-line editor starts in insert mode when the cursor is tall) keeps the cursor it has.
enum class SavedCursor { kPutBack, kLeftAlone };

class SavedScreenArea {
 public:
  explicit SavedScreenArea(ScreenRect rect = kWholeScreen,
                           SavedCursor saved_cursor = SavedCursor::kPutBack);
  ~SavedScreenArea();
  SavedScreenArea(const SavedScreenArea&) = delete;
  SavedScreenArea& operator=(const SavedScreenArea&) = delete;

  // Puts the cells back, and the cursor (position, visibility and shape) unless it is left
  // alone. Nothing is put back again later.
  void Restore();
  // Puts the cells back and the cursor, visible, at its saved column one row above its saved
  // row (row 1 at the top): how a program started from a command line leaves the screen, so
  // that the command interpreter's next line comes right below the command. Nothing is put
  // back again later.
  void RestoreForCommandLine();

  // The cursor as it was when the area was saved.
  const CursorState& saved_cursor() const { return cursor_; }

 private:
  ScreenRect rect_;
  SavedCursor saved_cursor_mode_;
  std::vector<std::uint8_t> cells_;
  CursorState cursor_;
  int uncaught_exceptions_;  // at construction
  bool restored_ = false;
};

}  // namespace brmk
