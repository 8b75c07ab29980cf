#pragma once
// The number field editor: digits typed from the right as on a calculator while the field is
// empty, overwritten in place otherwise, and left with an exit code and a screen command.

#include <string>
#include <string_view>

#include "brmksm/fields/field_editing.h"

namespace brmk::brmksm {

// Edits `value` in a field of `integer_digits` (at least one) and `decimal_digits` at `column`
// of the cursor's row. A value that does not fit the field returns at once, untouched, with
// kNext.
FieldResult EditNumberField(double& value, int column, int integer_digits, int decimal_digits,
                            const FieldContext& context);

// The text a number field shows for `value`: right-aligned in the integer digits, rounded to
// the decimals, with the single "0" before the point of a value that rounds below 1 left blank
// (0 shows as blanks). Empty when the value has more integer digits than the field, or is not
// a finite number.
std::string NumberFieldText(double value, int integer_digits, int decimal_digits);

// The number a field text holds: blanks ignored, an optional "-", digits, an optional "." and
// digits, up to the first other character; 0 when there are no digits.
double NumberOfText(std::string_view text);

}  // namespace brmk::brmksm
