/*
 * Edits a number in a fixed-width screen field and converts between the value and the text of its
 * cells. EditNumberField has a NumberField turn the value into text, take keys until one leaves
 * the field or the cursor passes the end, and give back a text that is read as the new value.
 * Start must succeed before Edit, since it fills the line, places the cursor and picks the entry
 * mode. While keys are taken, the text in line_ is the only working copy of the number.
 */
#include "brmksm/fields/number_field_editor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "brmksm/fields/field_editor_shared.h"
#include "common/field_line.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk::brmksm {
namespace {

// One number field while it is edited: the integer digits, then the point and the decimals
// when there are decimals.
class NumberField final : public EditedField {
 public:
  NumberField(int row, int column, int integer_digits, int decimal_digits,
              const FieldContext& context, double entry)
      : row_(row),
        column_(column),
        integer_digits_(integer_digits),
        decimal_digits_(decimal_digits),
        context_(context),
        entry_(entry),
        line_("", integer_digits + (decimal_digits > 0 ? decimal_digits + 1 : 0)) {}

  // Starts (again) with `value`. False when the value does not fit the field.
  bool Start(double value);
  // Runs the keys until the field is left.
  FieldResult Edit();
  // The text the field leaves: a value of 0 as blanks ending in "0" (and the zero decimals).
  std::string FinalText() const;

  void Clear() override { Start(0); }
  void Restore() override { Start(entry_); }

 private:
  // Returns true when the key leaves the field.
  bool Key(int key, FieldResult& result);
  void Digit(char digit);
  void Draw() { PrintAt(line_.Text(), row_, column_, context_.editing_attribute); }
  // The column of the point; -1 without decimals.
  int PointPosition() const { return decimal_digits_ > 0 ? integer_digits_ : -1; }

  int row_, column_;
  int integer_digits_, decimal_digits_;
  const FieldContext& context_;
  double entry_;
  FieldLine line_;  // always in overtype mode
  // True while digits push in at the last integer cell, false while they overwrite at the cursor.
  // Start sets it; moving the cursor, deleting a digit or filling the first cell ends it.
  bool right_entry_ = false;
};

bool NumberField::Start(double value) {
  const std::string text = NumberFieldText(value, integer_digits_, decimal_digits_);
  if (text.empty()) {
    return false;
  }
  line_.Reset(text);
  // The value decides, not its text: 0.999 with two decimals shows 1.00 and still enters from the
  // right.
  right_entry_ = value > -1 && value < 1;
  if (right_entry_) {
    line_.MoveTo(integer_digits_ - 1);
  } else {
    // Looks for a digit, so the cursor passes blanks and the sign: "  -12.50" starts at cell 3.
    line_.MoveTo(static_cast<int>(text.find_first_of("0123456789")));
  }
  Draw();
  return true;
}

FieldResult NumberField::Edit() {
  FieldResult result;
  for (;;) {
    // The cursor never waits on the point: with 5 integer digits, typing in cell 4 leads to 5 and
    // from there to 6. Without decimals the position is -1, which matches no cell.
    if (line_.Cursor() == PointPosition()) {
      line_.Right();
    }
    if (line_.PastEnd()) {
      return result;
    }
    ShowFieldCursor(row_, column_ + line_.Cursor(), false);
    if (Key(WaitKey(), result)) {
      return result;
    }
  }
}

void NumberField::Digit(char digit) {
  if (right_entry_) {
    line_.EnterFromRight(digit);
    Draw();
    // A filled first cell leaves no room to push in another digit. The step right leaves the last
    // integer cell, and Edit then carries the cursor over the point or ends the field.
    if (line_.At(0) != ' ') {
      right_entry_ = false;
      line_.Right();
    }
    return;
  }
  const int at = line_.Cursor();
  line_.Type(digit);
  PrintAt(std::string(1, digit), row_, column_ + at, context_.editing_attribute);
}

bool NumberField::Key(int key, FieldResult& result) {
  FieldEditorState& state = FieldEditor();
  if (key >= '0' && key <= '9') {
    state.modified = true;
    Digit(static_cast<char>(key));
    return false;
  }
  switch (key) {
    case '.':
      state.modified = true;
      if (decimal_digits_ > 0) {
        line_.MoveTo(PointPosition() + 1);
        right_entry_ = false;
      }
      return false;
    case key::kEnter:
      state.modified = true;
      result.exit = FieldExit::kNext;
      return true;
    case key::kEsc:
      state.modified = true;
      result = {FieldExit::kCommand, ScreenCommand::kLeave};
      return true;
    case key::kDel:
      // Digits go only from the left end of the number, so no gap opens inside it: in "   12.50"
      // Del on the 1 gives "    2.50", but on the 2 it does nothing.
      if (line_.AtFirst() || line_.At(line_.Cursor() - 1) == ' ') {
        line_.Type(' ');
        Draw();
        right_entry_ = false;
        state.modified = true;
      }
      return false;
    case key::kUp:
      result.exit = FieldExit::kPrevious;
      return true;
    case key::kDown:
      result.exit = FieldExit::kNext;
      return true;
    case key::kLeft: {
      const char under = line_.At(line_.Cursor());
      // The condition itself moves the cursor. A blank or the sign under it stops the move, and a
      // step that lands on the point takes a second one: from cell 6 to 4 with 5 integer digits.
      if (under != ' ' && under != '-' && line_.Left() && line_.Cursor() == PointPosition()) {
        line_.Left();
      }
      right_entry_ = false;
      return false;
    }
    case key::kRight:
      line_.Right();
      right_entry_ = false;
      return false;
    case key::kF10:
      result = {FieldExit::kCommand, ScreenCommand::kRestoreAll};
      return true;
    case key::kShiftTab:
      result = {FieldExit::kCommand, ScreenCommand::kTogglePage};
      return true;
    default:
      break;
  }
  if (HandleSharedKey(key, *this, context_)) {
    return false;
  }
  if (key > 0) {
    // Any other character, Tab, Backspace, "-" and blank included.
    ShortBeep();
    return false;
  }
  const ScreenCommand command = CommandOfKey(key);
  if (command == ScreenCommand::kNone) {
    return false;
  }
  result = {FieldExit::kCommand, command};
  return true;
}

std::string NumberField::FinalText() const {
  // Blanks, a lone "-" and "-.00" all read as 0, so a field emptied while editing is left as "
  // 0.00", not as blanks.
  if (NumberOfText(line_.Text()) != 0) {
    return line_.Text();
  }
  std::string zero = std::string(static_cast<std::size_t>(integer_digits_ - 1), ' ') + "0";
  if (decimal_digits_ > 0) {
    zero += "." + std::string(static_cast<std::size_t>(decimal_digits_), '0');
  }
  return zero;
}

}  // namespace

FieldResult EditNumberField(double& value, int column, int integer_digits, int decimal_digits,
                            const FieldContext& context) {
  const int row = Cursor().row;
  const double entry = value;
  // At least one integer digit, because FinalText subtracts one from the count to place its "0".
  NumberField field(row, column, std::max(1, integer_digits), decimal_digits, context, entry);
  if (!field.Start(entry)) {
    return {};
  }
  FieldResult result = field.Edit();

  const std::string text = field.FinalText();
  // Read back from the text, so the value is rounded to what the field shows even when no digit
  // was typed: 2.678 with two decimals becomes 2.68.
  value = NumberOfText(text);
  LeaveField(row, column, text + " ", context, /*paint_around=*/false);
  return result;
}

std::string NumberFieldText(double value, int integer_digits, int decimal_digits) {
  if (!std::isfinite(value)) {
    return {};  // no digits to show (a damaged record): the field cannot hold it
  }
  char formatted[64];
  std::snprintf(formatted, sizeof formatted, "%.*f", decimal_digits, value);
  std::string text = formatted;
  std::string integer_part = text.substr(0, text.find('.'));
  const std::string decimals = decimal_digits > 0 ? text.substr(text.find('.')) : std::string();
  const bool negative = integer_part.starts_with('-');
  if (negative && NumberOfText(text) == 0) {
    integer_part.erase(0, 1);  // no "-0"
  }
  if (integer_part == "0" || integer_part == "-0") {
    // The single "0" before the point stays blank. A value that rounds up to 1 keeps its "1",
    // or leaving the field would store 0.
    integer_part = integer_part.starts_with('-') ? "-" : "";
  }
  // The sign takes an integer cell, so -123 needs 4. The test also keeps the count of leading
  // blanks below from going negative.
  if (static_cast<int>(integer_part.size()) > integer_digits) {
    return {};
  }
  return std::string(integer_digits - integer_part.size(), ' ') + integer_part + decimals;
}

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
  // Without digits, as in "", "-" or ".", from_chars leaves value alone, and the 0 set above is
  // the answer.
  std::from_chars(first, number.data() + number.size(), value);
  return number.starts_with('-') ? -value : value;
}

}  // namespace brmk::brmksm
