#pragma once
// What the text and the number field editor do alike: the keys both take the same way (help,
// print, clear, restore), the cursor, the short beep, and how a field is left.

#include <string_view>

#include "brmksm/fields/field_editing.h"

namespace brmk::brmksm {

// A field being edited, as the keys both editors share see it.
class EditedField {
 public:
  // Alt+C: the field starts again empty (a number field from 0).
  virtual void Clear() = 0;
  // Alt+R: the field starts again from its value at entry.
  virtual void Restore() = 0;

 protected:
  ~EditedField() = default;
};

// F1 (the help page of the field's help context), Alt+P (the context's print_user), Alt+C and
// Alt+R, for `field`; Alt+C and Alt+R set the modified flag. Returns false for any other key.
// Editing goes on after all four, with the screen as it was.
bool HandleSharedKey(int key, EditedField& field, const FieldContext& context);

// Shows the cursor at (row, column) as an underline, or as a block in insert mode.
void ShowFieldCursor(int row, int column, bool block);

// The short sound for a refused character: sixteenth notes E and C of octave 3.
void ShortBeep();

// Leaves a field: the cursor hidden on its first column, `shown` written there once more in the
// teletype colour of the field's mode; with `paint_around` (text fields), the cells from the
// column before the field to a column or two after its start painted in the mode's attribute;
// then the keyboard flushed.
void LeaveField(int row, int column, std::string_view shown, const FieldContext& context,
                bool paint_around);

}  // namespace brmk::brmksm
