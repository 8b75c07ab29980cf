#pragma once
// What the editing keys do to the text of one row of the entry, as pure functions over the
// row's 80 characters; columns are counted from 1. Text that moves stops at column 79: a
// character pushed past it is lost, and a blank enters there when text moves left.

#include <string>

namespace brmk::bkfiler {

// A word is a run of characters other than the blank and byte 250 (the middle dot).
bool IsWordCharacter(char c);

// Moves the text from `column` through `last_column` one place right and writes `c` at
// `column`; the character at `last_column` is lost.
void InsertCharacter(std::string& row, int column, char c, int last_column);
// Inserts `count` blanks at `column` in the same way.
void InsertBlanks(std::string& row, int column, int count, int last_column);
// Removes `count` characters from `column` on; the text after them up to `last_column` moves
// left and blanks fill in before `last_column` + 1.
void DeleteCharacters(std::string& row, int column, int count, int last_column);
// Blanks the columns from `first` through `last`.
void BlankColumns(std::string& row, int first, int last);

// The column after the last non-blank character of the row (2 on an empty row, as the End key
// goes there).
int EndColumn(const std::string& row);
// True when the row holds only blanks.
bool IsBlankRow(const std::string& row);
// The start of the next word to the right of `column`: the first word character after a
// non-word character there or beyond; 0 when there is none.
int NextWordStart(const std::string& row, int column);
// The start of the word before `column` (the word the cursor stands in when it does not stand
// on its first character); 0 when there is none.
int PreviousWordStart(const std::string& row, int column);

}  // namespace brmk::bkfiler
