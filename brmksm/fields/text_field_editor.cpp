#include "brmksm/fields/text_field_editor.h"

#include <string>

#include "brmksm/fields/field_editor_shared.h"
#include "common/field_line.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk::brmksm {
namespace {

int TrimmedLength(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? 0 : static_cast<int>(end) + 1;
}

// One field while it is edited. The line's length is the text length: the characters up to the
// last one typed or kept.
class TextField final : public EditedField {
 public:
  TextField(int row, int column, int width, TextInput input, const FieldContext& context,
            std::string entry)
      : row_(row),
        column_(column),
        input_(input),
        context_(context),
        entry_(std::move(entry)),
        line_(entry_, width) {}

  // Starts (again) from the value at entry: cursor on the first column, insert off. False when
  // the text is longer than the field.
  bool Start() {
    if (TrimmedLength(entry_) > line_.Width()) {
      return false;
    }
    line_.Reset(entry_);
    DrawFrom(0);
    return true;
  }

  // Runs the keys until the field is left.
  FieldResult Edit();

  // The value the field leaves: the text up to its length, padded to the width (the line holds
  // blanks beyond its length).
  const std::string& Value() const { return line_.Text(); }

  void Clear() override {
    line_.Clear();
    DrawFrom(0);
  }
  void Restore() override { Start(); }

 private:
  // Returns true when the key leaves the field.
  bool Character(int character, FieldResult& result);
  bool Extended(int key, FieldResult& result);
  void Type(char character);
  void DeleteAtCursor();
  void DrawFrom(int position) {
    PrintAt(std::string_view(line_.Text()).substr(static_cast<std::size_t>(position)), row_,
            column_ + position, context_.editing_attribute);
  }
  bool WithinText() const { return line_.Cursor() < line_.Length(); }
  bool SingleKey() const { return context_.mode == FieldMode::kSingleKey; }

  int row_, column_;
  TextInput input_;
  const FieldContext& context_;
  std::string entry_;
  FieldLine line_;
};

FieldResult TextField::Edit() {
  FieldResult result;
  for (;;) {
    if (line_.Inserting() && !WithinText()) {
      line_.SetInsert(false);
    }
    // Typing into the last column moves on by itself.
    if (line_.PastEnd()) {
      return result;
    }
    ShowFieldCursor(row_, column_ + line_.Cursor(), line_.Inserting());
    const int key = WaitKey();
    const bool leaves = key > 0 ? Character(key, result) : Extended(key, result);
    if (leaves) {
      return result;
    }
  }
}

bool TextField::Character(int character, FieldResult& result) {
  FieldEditor().modified = true;
  if (SingleKey()) {
    if (character > ' ') {
      character = 'X';
    }
    if (character != key::kEsc) {
      result.command = ScreenCommand::kOtherMark;
    }
  }
  switch (character) {
    case key::kBackspace:
      if (line_.Left()) {
        DeleteAtCursor();
      }
      return false;
    case key::kTab:
    case key::kEnter:
      result.exit = FieldExit::kNext;
      return true;
    case key::kEsc:
      result = {FieldExit::kCommand, ScreenCommand::kLeave};
      return true;
    default:
      break;
  }
  if (character < ' ') {
    return false;
  }
  if (input_ == TextInput::kDigits && (character < '0' || character > '9')) {
    ShortBeep();
    return false;
  }
  if (input_ == TextInput::kUpperCase && character >= 'a' && character <= 'z') {
    character -= 'a' - 'A';
  }
  Type(static_cast<char>(character));
  // Overwriting the last column leaves through the end test of the loop; a field that insert
  // mode fills is left here.
  return line_.Inserting() && line_.Length() >= line_.Width();
}

void TextField::Type(char character) {
  const int at = line_.Cursor();
  line_.Type(character);
  if (line_.Inserting()) {
    DrawFrom(at);
  } else {
    PrintAt(std::string(1, character), row_, column_ + at, context_.editing_attribute);
  }
}

void TextField::DeleteAtCursor() {
  if (!WithinText()) {
    return;
  }
  line_.Delete();
  DrawFrom(line_.Cursor());
  FieldEditor().modified = true;
}

bool TextField::Extended(int key, FieldResult& result) {
  switch (key) {
    case key::kShiftTab:
    case key::kUp:
      result.exit = FieldExit::kPrevious;
      return true;
    case key::kDown:
      result.exit = FieldExit::kNext;
      return true;
    case key::kLeft:
      if (SingleKey()) {
        result = {FieldExit::kNext, ScreenCommand::kOtherMark};
        return true;
      }
      if (!line_.Left()) {
        result.exit = FieldExit::kPrevious;
        return true;
      }
      return false;
    case key::kRight:
      if (SingleKey()) {
        result = {FieldExit::kNext, ScreenCommand::kOtherMark};
        return true;
      }
      line_.Right();
      return false;
    case key::kHome:
      line_.Home();
      return false;
    case key::kEnd:
      line_.MoveTo(line_.Length());
      return false;
    case key::kCtrlLeft:
      line_.WordLeft();
      return false;
    case key::kCtrlRight:
      line_.WordRight();
      return false;
    case key::kIns:
      if (line_.Inserting()) {
        line_.SetInsert(false);
      } else if (WithinText() && line_.Length() < line_.Width()) {
        line_.SetInsert(true);
      }
      return false;
    case key::kDel:
      DeleteAtCursor();
      return false;
    case key::kCtrlEnd:
      // The field changes, so it counts as modified like any other change.
      line_.ClearToEnd();
      DrawFrom(line_.Cursor());
      FieldEditor().modified = true;
      return false;
    default:
      break;
  }
  if (HandleSharedKey(key, *this, context_)) {
    return false;
  }
  ScreenCommand command = CommandOfKey(key);
  if (command == ScreenCommand::kNone) {
    return false;
  }
  if (!SingleKey()) {
    const bool at_last =
        context_.current_record > 0 && context_.current_record >= context_.record_count;
    if (command == ScreenCommand::kNextRecord && at_last) {
      command = ScreenCommand::kFirstRecord;
    } else if (command == ScreenCommand::kPreviousRecord && context_.current_record == 1) {
      command = ScreenCommand::kLastRecord;
    }
  }
  result = {FieldExit::kCommand, command};
  return true;
}

}  // namespace

FieldResult EditTextField(std::string& value, int column, int width, TextInput input,
                          const FieldContext& context) {
  std::string entry = value;
  if (static_cast<int>(entry.size()) < width) {
    entry.resize(static_cast<std::size_t>(width), ' ');
  }
  if (context.blank_control_codes) {
    for (char& c : entry) {
      const auto code = static_cast<unsigned char>(c);
      if (code < 32 || code > 125) {
        c = ' ';
      }
    }
  }
  const int row = Cursor().row;
  TextField field(row, column, width, input, context, entry);
  if (!field.Start()) {
    return {};
  }
  FieldResult result = field.Edit();

  const std::string& stored = field.Value();
  value = context.mode == FieldMode::kSingleKey ? stored.substr(0, 1) : stored;
  LeaveField(row, column, value, context, /*paint_around=*/true);
  return result;
}

}  // namespace brmk::brmksm
