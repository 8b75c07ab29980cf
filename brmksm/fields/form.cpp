/*
 * Drives a form from its field table. WalkForm calls EditFormField for one field at a time; that
 * reads the value into a local copy, hands it to the text or number editor, and passes the result
 * to the field's write function. The outcome steers the walk: a refused write repeats the field,
 * next and previous move the index, and a command ends the walk.
 */
#include "brmksm/fields/form.h"

#include <cstdio>

#include "brmksm/fields/number_field_editor.h"
#include "brmksm/fields/text_field_editor.h"
#include "console/console.h"

namespace brmk::brmksm {
namespace {

TextInput InputOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::kUpperText:
      return TextInput::kUpperCase;
    case FieldKind::kDigits:
      return TextInput::kDigits;
    // Only plain text needs this case, since EditFormField sends number fields to their own
    // editor.
    default:
      return TextInput::kAny;
  }
}

}  // namespace

std::string ShownText(const FormField& field) {
  if (field.shown != nullptr) {
    return field.shown();
  }
  const FieldSpec& spec = field.spec;
  if (spec.kind != FieldKind::kNumber) {
    return field.text.read();
  }
  // The point takes a cell of its own: 3 digits and 2 decimals make 6 cells, so 1.5 shows as "
  // 1.50". The width is a minimum, and a larger number is not cut.
  const int width = spec.width + (spec.decimals > 0 ? spec.decimals + 1 : 0);
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", width, spec.decimals, field.number.read());
  return text;
}

std::optional<FieldResult> EditFormField(const FormField& field, const FieldContext& context) {
  const FieldSpec& spec = field.spec;
  FieldEditor().help_context = spec.help_context;
  // The editors are given only a column and take the row from the cursor, so before_edit must
  // leave the cursor on this row.
  Locate(spec.row, spec.column);
  if (field.before_edit != nullptr) {
    field.before_edit(field);
  }
  if (spec.kind == FieldKind::kNumber) {
    double value = field.number.read();
    const FieldResult result =
        EditNumberField(value, spec.column, spec.width, spec.decimals, context);
    // The value is written back however the field was left, even by a command. If the rule refuses
    // it, the command is dropped with the result.
    if (!field.number.write(field, value)) {
      return std::nullopt;
    }
    return result;
  }
  std::string value = field.text.read();
  const FieldResult result =
      EditTextField(value, spec.column, spec.width, InputOf(spec.kind), context);
  if (!field.text.write(field, value)) {
    return std::nullopt;
  }
  return result;
}

WalkEnd WalkForm(std::span<const FormField> fields, int first, const FieldContext& context) {
  const int count = static_cast<int>(fields.size());
  int index = first;
  for (;;) {
    const std::optional<FieldResult> result =
        EditFormField(fields[static_cast<std::size_t>(index)], context);
    if (!result) {
      continue;
    }
    switch (result->exit) {
      case FieldExit::kNext:
        index = (index + 1) % count;
        break;
      case FieldExit::kPrevious:
        // Adding count before subtracting keeps the index from going negative: in a form of 21
        // fields, going back from 0 gives 20 % 21 = 20.
        index = (index + count - 1) % count;
        break;
      case FieldExit::kCommand:
        return {*result, index};
    }
  }
}

}  // namespace brmk::brmksm
