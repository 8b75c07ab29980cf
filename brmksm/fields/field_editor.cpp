/*
 * Supplies what surrounds the editing of a field: the command a key stands for, the cursor shape,
 * the colours on leaving, and the conversion between numbers and field text. NumberFieldText and
 * NumberOfText work as a pair, the first writing a form the second reads back. ColoursForLeaving
 * depends on the shared FieldEditorState, so a caller must set the mode flags there before the
 * field is left.
 */
#include "brmksm/fields/field_editor.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "brmksm/fields/field_editor_internal.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk::brmksm {
namespace {

struct CommandKey {
  int key;
  std::string_view command;
};
constexpr CommandKey kCommandKeys[] = {
    {key::kPgDn, "N"}, {key::kPgUp, "P"}, {key::kCtrlPgDn, "CPD"}, {key::kCtrlPgUp, "CPU"},
    {key::kAltT, "T"}, {key::kAltB, "B"}, {key::kAltL, "R"},       {key::kAltD, "D"},
    {key::kAltA, "A"}, {key::kAltS, "S"}, {key::kAltM, "M"},       {key::kAltF, "F"},
    {key::kF2, "TOG"},
};
static_assert(std::size(kCommandKeys) == 13);

// Sixteenth notes at the default tempo of 120 quarter notes a minute: 0.125 s, about 2 ticks.
constexpr int kBeepNoteTicks = 2;
constexpr int kNoteE3Hz = 165;
constexpr int kNoteC3Hz = 131;

}  // namespace

FieldEditorState& FieldEditor() {
  static FieldEditorState state;
  return state;
}

// The returned view points into string literals of the table, so it stays valid for the whole run.
std::string_view CommandOfKey(int key) {
  for (const CommandKey& entry : kCommandKeys) {
    if (entry.key == key) {
      return entry.command;
    }
  }
  return {};
}

void ShowFieldCursor(int row, int column, bool block) {
  const bool colour = !IsMonochromeKind(DisplayKind());
  const int last_line = colour ? 7 : 13;
  Locate(row, column, true, block ? 0 : last_line - 1, last_line);
}

LeavingColours ColoursForLeaving(const FieldContext& context) {
  const bool colour = !IsMonochromeKind(DisplayKind());
  const FieldEditorState& state = FieldEditor();
  // The single-key flag is tested first, so it wins when the prompt flag is set as well.
  if (state.single_key) {
    return colour ? LeavingColours{14, 3, 0x7E, 1} : LeavingColours{7, 0, 0x07, 1};
  }
  if (state.prompt_field) {
    return colour ? LeavingColours{14, 11, 0x3E, 2} : LeavingColours{15, 0, 0x07, 2};
  }
  return colour ? LeavingColours{1, 7, context.field_attribute, 2}
                : LeavingColours{15, 0, context.field_attribute, 2};
}

// Formats first and then works on the text, so every test sees the rounded value. With 3 integer
// digits and 2 decimals, 0.5 becomes "0.50", loses its "0" and returns as "   .50".
std::string NumberFieldText(double value, int integer_digits, int decimal_digits) {
  char formatted[64];
  std::snprintf(formatted, sizeof formatted, "%.*f", decimal_digits, value);
  std::string text = formatted;
  std::string integer_part = text.substr(0, text.find('.'));
  const std::string decimals = decimal_digits > 0 ? text.substr(text.find('.')) : std::string();
  const bool negative = integer_part.starts_with('-');
  // Tests the rounded text, not the value: at 2 decimals -0.004 gives "-0.00" and loses its sign,
  // while -0.5 keeps it and ends as "-.50".
  if (negative && NumberOfText(text) == 0) {
    integer_part.erase(0, 1);  // no "-0"
  }
  if (integer_part == "0" || integer_part == "-0") {
    // The single "0" before the point stays blank. A value that rounds up to 1 keeps its "1",
    // or leaving the field would store 0.
    integer_part = integer_part.starts_with('-') ? "-" : "";
  }
  // The minus sign takes up a digit position, so -123 does not fit 3 digits. Returning here also
  // keeps the padding count below from going negative.
  if (static_cast<int>(integer_part.size()) > integer_digits) {
    return {};
  }
  return std::string(integer_digits - integer_part.size(), ' ') + integer_part + decimals;
}

// Collects the accepted characters before converting. Blanks are skipped even between digits, so
// "1 2" reads as 12, and a second point or a later "-" ends the number.
double NumberOfText(std::string_view text) {
  std::string number;
  for (char c : text) {
    if (c == ' ') {
      continue;
    }
    const bool digit = c >= '0' && c <= '9';
    const bool sign = c == '-' && number.empty();
    const bool point = c == '.' && number.find('.') == std::string::npos;
    if (!digit && !sign && !point) {
      break;
    }
    number += c;
  }
  double value = 0;
  const char* first = number.data();
  if (number.starts_with('-')) {
    ++first;
  }
  // from_chars leaves the value at 0 when it finds no number, as for "-" or "." alone. It does
  // accept ".50", the form NumberFieldText writes.
  std::from_chars(first, number.data() + number.size(), value);
  return number.starts_with('-') ? -value : value;
}

void ShortBeep() {
  Tone(kNoteE3Hz, kBeepNoteTicks);
  Tone(kNoteC3Hz, kBeepNoteTicks);
}

}  // namespace brmk::brmksm
