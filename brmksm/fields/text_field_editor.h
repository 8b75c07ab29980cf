#pragma once
// The text field editor: a text typed into a fixed-width field in overwrite or insert mode,
// with the cursor keys, and left with an exit code and a screen command.

#include <string>

#include "brmksm/fields/field_editing.h"

namespace brmk::brmksm {

enum class TextInput { kAny, kUpperCase, kDigits };

// Edits `value` in a field of `width` cells at `column` of the cursor's row. On return `value`
// holds the text padded with blanks to the width (in single-key mode its first character only).
// A value whose text (without trailing blanks) is longer than the width returns at once,
// untouched, with kNext.
FieldResult EditTextField(std::string& value, int column, int width, TextInput input,
                          const FieldContext& context);

}  // namespace brmk::brmksm
