#pragma once
// A screen's fields as a table: where each one stands, which editor edits it, and how its value
// is read and written back. One walk serves every form: the fields are edited in table order,
// forward with Enter, Tab and Down and back with Up and Shift+Tab, with wrap, until a field
// gives a screen command.

#include <optional>
#include <span>
#include <string>

#include "brmksm/fields/field_editing.h"

namespace brmk::brmksm {

enum class FieldKind { kText, kUpperText, kDigits, kNumber };

struct FormField;

// The value of a text field. `write` stores the text typed (padded with blanks to the width)
// and applies the field's rule, which may write on the screen at the field; it returns false
// when the field is to be edited again.
struct TextAccess {
  std::string (*read)() = nullptr;
  bool (*write)(const FormField& field, const std::string& typed) = nullptr;
};

// The value of a number field, as TextAccess.
struct NumberAccess {
  double (*read)() = nullptr;
  bool (*write)(const FormField& field, double typed) = nullptr;
};

// Where a field stands, which editor edits it, and its help context.
struct FieldSpec {
  int help_context = 0;
  int row = 0, column = 0;
  FieldKind kind = FieldKind::kText;
  int width = 0;     // characters of a text field, integer digits of a number field
  int decimals = 0;  // number fields
};

struct FormField {
  FieldSpec spec;
  TextAccess text;      // text fields
  NumberAccess number;  // number fields
  // The text the screen shows for the field when it is not the value read (a number
  // right-aligned in its digits); nullptr for that default.
  std::string (*shown)() = nullptr;
  // Run just before the field is edited (a screen that keeps what the editor writes over, to
  // put it back when the value stays); nullptr for nothing.
  void (*before_edit)(const FormField& field) = nullptr;
};

// The text a field shows: FormField::shown, else the text read, or the number read
// right-aligned in the field's digits.
std::string ShownText(const FormField& field);

// Edits `field`: sets its help context, puts the cursor on it, runs before_edit, then its editor
// from the value read, and writes the result back. Empty when the field's rule wants it edited
// again.
std::optional<FieldResult> EditFormField(const FormField& field, const FieldContext& context);

struct WalkEnd {
  FieldResult result;  // with FieldExit::kCommand
  int field = 0;       // the index of the field the command was given in
};

// Edits the fields from index `first` on, forward and back with wrap, until a command.
// Pre: `fields` is not empty and `first` is one of its indices.
WalkEnd WalkForm(std::span<const FormField> fields, int first, const FieldContext& context);

}  // namespace brmk::brmksm
