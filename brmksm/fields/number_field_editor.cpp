// The number field editor: digits typed from the right as on a calculator while the field is
// empty, overwritten in place otherwise, and the keys that leave the field.
#include <algorithm>
#include <string>

#include "brmksm/fields/field_editor.h"
#include "brmksm/fields/field_editor_internal.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk::brmksm {
namespace {

// One number field while it is edited. Positions are 1-based: the integer digits, then the
// point and the decimals when there are decimals.
class NumberField {
 public:
  NumberField(int row, int column, int integer_digits, int decimal_digits,
              const FieldContext& context)
      : row_(row),
        column_(column),
        integer_digits_(integer_digits),
        decimal_digits_(decimal_digits),
        width_(integer_digits + (decimal_digits > 0 ? decimal_digits + 1 : 0)),
        context_(context) {}

  // Starts (again) with `value`. False when the value does not fit the field.
  bool Start(double value);
  // Runs the keys until the field is left.
  FieldResult Edit(double entry);
  // The text the field leaves: a value of 0 as blanks ending in "0" (and the zero decimals).
  std::string FinalText() const;

 private:
  // Returns true when the key leaves the field.
  bool Key(int key, double entry, FieldResult& result);
  void Digit(char digit);
  void Draw() { PrintAt(text_, row_, column_, context_.editing_attribute); }
  int PointPosition() const { return decimal_digits_ > 0 ? integer_digits_ + 1 : 0; }
  char At(int position) const { return text_[position - 1]; }

  int row_, column_;
  int integer_digits_, decimal_digits_, width_;
  const FieldContext& context_;
  std::string text_;
  int cursor_ = 1;
  bool right_entry_ = false;
};

bool NumberField::Start(double value) {
  std::string text = NumberFieldText(value, integer_digits_, decimal_digits_);
  if (text.empty()) {
    return false;
  }
  text_ = text;
  right_entry_ = value > -1 && value < 1;
  if (right_entry_) {
    cursor_ = integer_digits_;
  } else {
    cursor_ = static_cast<int>(text_.find_first_of("0123456789")) + 1;
  }
  Draw();
  return true;
}

FieldResult NumberField::Edit(double entry) {
  FieldResult result;
  for (;;) {
    if (cursor_ == PointPosition()) {
      ++cursor_;
    }
    if (cursor_ > width_) {
      return result;
    }
    ShowFieldCursor(row_, column_ + cursor_ - 1, false);
    if (Key(WaitKey(), entry, result)) {
      return result;
    }
  }
}

void NumberField::Digit(char digit) {
  if (right_entry_) {
    // The integer digits up to the cursor move one place left; the leftmost one drops out.
    for (int position = 1; position < cursor_; ++position) {
      text_[position - 1] = At(position + 1);
    }
    text_[cursor_ - 1] = digit;
    Draw();
    if (At(1) != ' ') {
      right_entry_ = false;
      ++cursor_;
    }
    return;
  }
  text_[cursor_ - 1] = digit;
  PrintAt(std::string(1, digit), row_, column_ + cursor_ - 1, context_.editing_attribute);
  ++cursor_;
}

bool NumberField::Key(int key, double entry, FieldResult& result) {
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
        cursor_ = PointPosition() + 1;
        right_entry_ = false;
      }
      return false;
    case key::kEnter:
      state.modified = true;
      result.exit = FieldExit::kNext;
      return true;
    case key::kEsc:
      state.modified = true;
      result = {FieldExit::kCommand, ""};
      return true;
    case key::kDel:
      if (cursor_ == 1 || At(cursor_ - 1) == ' ') {
        text_[cursor_ - 1] = ' ';
        Draw();
        ++cursor_;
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
    case key::kLeft:
      if (At(cursor_) != ' ' && At(cursor_) != '-' && cursor_ > 1) {
        --cursor_;
        if (cursor_ == PointPosition()) {
          --cursor_;
        }
      }
      right_entry_ = false;
      return false;
    case key::kRight:
      ++cursor_;
      right_entry_ = false;
      return false;
    case key::kAltC:
      state.modified = true;
      Start(0);
      return false;
    case key::kAltR:
      state.modified = true;
      Start(entry);
      return false;
    case key::kF1:
    case key::kAltP:
      // Help and printing are not part of the program yet.
      return false;
    case key::kF10:
      result = {FieldExit::kCommand, "F10"};
      return true;
    case key::kShiftTab:
      result = {FieldExit::kCommand, "TOG"};
      return true;
    default:
      break;
  }
  if (key > 0) {
    // Any other character, Tab, Backspace, "-" and blank included.
    ShortBeep();
    return false;
  }
  const std::string_view command = CommandOfKey(key);
  if (command.empty()) {
    return false;
  }
  result = {FieldExit::kCommand, std::string(command)};
  return true;
}

std::string NumberField::FinalText() const {
  if (NumberOfText(text_) != 0) {
    return text_;
  }
  std::string zero = std::string(integer_digits_ - 1, ' ') + "0";
  if (decimal_digits_ > 0) {
    zero += "." + std::string(decimal_digits_, '0');
  }
  return zero;
}

}  // namespace

FieldResult EditNumberField(double& value, int column, int integer_digits, int decimal_digits,
                            const FieldContext& context) {
  const int row = Cursor().row;
  NumberField field(row, column, std::max(1, integer_digits), decimal_digits, context);
  const double entry = value;
  if (!field.Start(entry)) {
    return {};
  }
  FieldResult result = field.Edit(entry);

  const std::string text = field.FinalText();
  value = NumberOfText(text);
  Locate(row, column, false);
  const LeavingColours colours = ColoursForLeaving(context);
  SetColor(colours.foreground, colours.background);
  PrintAt(text + " ", row, column, TeletypeAttribute());
  FlushKeys();
  return result;
}

}  // namespace brmk::brmksm
