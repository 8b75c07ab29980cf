#pragma once
// The two field editors through which every value typed in the maintenance utility is read: a
// text field and a number field, each edited in place at the cursor row and left with an exit
// code that tells the screen what to do next.

#include <cstdint>
#include <string>
#include <string_view>

namespace brmk::brmksm {

enum class FieldExit {
  kNext = 0,      // go to the next field
  kPrevious = 1,  // go to the previous field
  kCommand = 2,   // carry out the screen command of FieldResult::command
};

struct FieldResult {
  FieldExit exit = FieldExit::kNext;
  // With kCommand: "N", "P", "CPD", "CPU", "T", "B", "R", "D", "A", "S", "M", "F", "TOG", "F10";
  // empty for Esc. In single-key mode "Z" also comes with kNext.
  std::string command;
};

// The values the editors share with the screens that call them, for the whole run.
struct FieldEditorState {
  bool modified = false;      // set by the editors when a field changes; cleared by the caller
  int help_context = 0;       // the field being edited (for F1)
  bool second_page = false;   // the second page of Edit Users is shown
  bool user_shown = false;    // Edit Users shows a user
  bool single_key = false;    // the field is a one-character switch
  bool prompt_field = false;  // a question field: only the colours in which it is left differ
};

FieldEditorState& FieldEditor();

// What a field is drawn in, and where Edit Users stands (PgUp and PgDn of a text field wrap
// there: PgDn at the last record gives "T", PgUp at record 1 gives "B").
struct FieldContext {
  int editing_attribute = 0x0E;  // the text while it is edited (first of the editor pair)
  int field_attribute = 0x71;    // data fields of the current attribute set
  std::int32_t current_record = 0;
  std::int32_t record_count = 0;
};

enum class TextInput { kAny, kUpperCase, kDigits };

// Edits `value` in a field of `width` cells at `column` of the cursor's row. On return `value`
// holds the text padded with blanks to the width (in single-key mode its first character only).
// A value whose text (without trailing blanks) is longer than the width returns at once,
// untouched, with kNext.
FieldResult EditTextField(std::string& value, int column, int width, TextInput input,
                          const FieldContext& context);

// Edits `value` in a field of `integer_digits` (at least one) and `decimal_digits` at `column`
// of the cursor's row. A value that does not fit the field returns at once, untouched, with
// kNext.
FieldResult EditNumberField(double& value, int column, int integer_digits, int decimal_digits,
                            const FieldContext& context);

// The text a number field shows for `value`: right-aligned in the integer digits, rounded to
// the decimals, with the single "0" before the point of a value that rounds below 1 left blank
// (0 shows as blanks). Empty when the value has more integer digits than the field.
std::string NumberFieldText(double value, int integer_digits, int decimal_digits);

// The number a field text holds: blanks ignored, an optional "-", digits, an optional "." and
// digits, up to the first other character; 0 when there are no digits.
double NumberOfText(std::string_view text);

// The short sound for a refused character: sixteenth notes E and C of octave 3.
void ShortBeep();

}  // namespace brmk::brmksm
