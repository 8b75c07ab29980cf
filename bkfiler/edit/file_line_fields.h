#pragma once
// The fields of the file line (row 7) as the editor's keys see them:
//   columns  1-12  file name    any character; a to z raised
//           13-21  size         blank and 0 to 9
//           22-31  date         "-" in columns 26 and 29, 0 to 9 in the others
//           32-33  gap          any character; a to z raised
//           34-79  description  any character
// Del and Ctrl-T act up to the end of the field the cursor stands in (for the gap, column 79).

namespace brmk::bkfiler {

// The last column of the field that holds `column`.
int FieldEnd(int column);

// Whether `c` may be typed at `column` (left of column 34), and the character written (a to z
// raised where the field says so). False refuses the character.
bool TakeFileLineCharacter(int column, char& c);

// Where Tab (and Shift-Tab) goes from `column` on row 7: to 1 from column 33 or more, to 15
// from 13 or less, to 34 from 24 or more, otherwise to 24.
int NextFieldColumn(int column);

}  // namespace brmk::bkfiler
