#pragma once
// The line that every field editor edits: a text of fixed width and a cursor on it. The editors
// differ in which keys they take and in what happens at the edges; what a key does to the line
// (typing in insert or overtype mode, deleting, moving) is the same for all and lives here.

#include <string>
#include <string_view>

namespace brmk {

// Positions are 0-based columns of the field. The text always holds exactly Width()
// characters, blanks filling it. The cursor runs from 0 to Width(): Width() stands just past
// the last column, where a typed character has nowhere to go.
class FieldLine {
 public:
  // `text` cut or padded with blanks to `width` (at least 1); cursor 0, overtype mode.
  FieldLine(std::string_view text, int width);

  // Starts again from `text` (cut or padded to the width): cursor 0, overtype mode, Length()
  // the text's active length.
  void Reset(std::string_view text);
  // Puts `text` (cut or padded to the width) in the line; the cursor and the mode stay, and
  // Length() becomes the text's active length.
  void SetText(std::string_view text);

  const std::string& Text() const { return text_; }
  int Width() const { return static_cast<int>(text_.size()); }
  int Cursor() const { return cursor_; }
  char At(int position) const { return text_[static_cast<std::size_t>(position)]; }
  bool AtFirst() const { return cursor_ == 0; }
  bool AtLast() const { return cursor_ == Width() - 1; }
  bool PastEnd() const { return cursor_ >= Width(); }

  // The characters up to and including the last non-blank one (0 for a blank line).
  int ActiveLength() const;
  // The characters typed or kept: the active length at the start, then grown by every
  // character typed (blanks included) and shrunk by deleting within it. The text beyond it is
  // always blank.
  int Length() const { return length_; }

  bool Inserting() const { return insert_; }
  void SetInsert(bool insert) { insert_ = insert; }

  // Cursor moves. MoveTo clamps to 0..Width(); Left and Right return false when the cursor
  // stood at 0 (Left) or past the end (Right) and did not move.
  void MoveTo(int position);
  bool Left();
  bool Right();
  void Home() { cursor_ = 0; }
  // Just after the last non-blank character; on the last column when that character stands
  // in it; on the first when the line is blank.
  void End();
  // Back over the blanks before the cursor, then to the first character of that word.
  void WordLeft();
  // On over the rest of the word and the blanks after it, within Length().
  void WordRight();

  // Writes `c` at the cursor and moves the cursor right. In insert mode the text from the
  // cursor on moves one place right first and the last character of the line is lost. Returns
  // false, and changes nothing, when the cursor stands past the end: typing never writes
  // beyond the field.
  bool Type(char c);
  // Calculator entry: the characters up to the cursor, the one under it included, move one
  // place left (the first one is lost) and `c` is written at the cursor, which stays. False
  // past the end.
  bool EnterFromRight(char c);
  // Removes the character at the cursor; the rest moves left and a blank enters at the end.
  // Nothing past the end.
  void Delete();
  // Moves left and deletes there; false in the first column (nothing changes).
  bool Backspace();
  // Blanks the line from the cursor to the end.
  void ClearToEnd();
  // Blanks the whole line; cursor 0.
  void Clear();

 private:
  std::string text_;
  int cursor_ = 0;
  int length_ = 0;
  bool insert_ = false;
};

}  // namespace brmk
