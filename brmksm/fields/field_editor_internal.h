#pragma once
// What the text and the number field editor have in common: their command keys, cursor shapes
// and the colours in which a field is left.

#include <string_view>

#include "brmksm/fields/field_editor.h"

namespace brmk::brmksm {

// The command of a screen-command key common to both editors (PgDn "N", PgUp "P", Ctrl+PgDn
// "CPD", Ctrl+PgUp "CPU", Alt+T "T", Alt+B "B", Alt+L "R", Alt+D "D", Alt+A "A", Alt+S "S",
// Alt+M "M", Alt+F "F", F2 "TOG"); empty for any other key.
std::string_view CommandOfKey(int key);

// Shows the cursor at (row, column) as an underline, or as a block in insert mode.
void ShowFieldCursor(int row, int column, bool block);

// The teletype colour in which a field's value is written once more when it is left, and the
// attribute and cells painted after it for a text field.
struct LeavingColours {
  int foreground = 0;
  int background = 0;
  int paint_attribute = 0;
  int paint_last_offset = 0;  // the painted cells end this many columns after the field start
};
LeavingColours ColoursForLeaving(const FieldContext& context);

}  // namespace brmk::brmksm
