// The text field editor: overwrite and insert typing, the cursor keys, and the keys that leave
// the field with an exit code and a command.
#include <algorithm>
#include <string>

#include "brmksm/fields/field_editor.h"
#include "brmksm/fields/field_editor_internal.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk::brmksm {
namespace {

std::string WithoutTrailingBlanks(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// One field while it is edited. Positions are 1-based; the cursor runs from 1 to width + 1.
class TextField {
 public:
  TextField(int row, int column, int width, TextInput input, const FieldContext& context)
      : row_(row), column_(column), width_(width), input_(input), context_(context) {}

  // Starts (again) from `start`: working text, text length, cursor 1, insert off. False when
  // the text is longer than the field.
  bool Start(const std::string& start) {
    const std::string text = WithoutTrailingBlanks(start);
    if (static_cast<int>(text.size()) > width_) {
      return false;
    }
    length_ = static_cast<int>(text.size());
    text_ = text + std::string(width_ - length_, ' ');
    cursor_ = 1;
    insert_ = false;
    DrawFrom(1);
    return true;
  }

  // Runs the keys until the field is left.
  FieldResult Edit(const std::string& entry);

  // The value the field leaves: the text up to its length, padded to the width.
  std::string Value() const {
    return text_.substr(0, length_) + std::string(width_ - length_, ' ');
  }

 private:
  // Returns true when the key leaves the field.
  bool Character(int character, FieldResult& result);
  bool Extended(int key, const std::string& entry, FieldResult& result);
  void Type(char character);
  void DeleteAtCursor();
  void DrawFrom(int position) {
    PrintAt(std::string_view(text_).substr(position - 1), row_, column_ + position - 1,
            context_.editing_attribute);
  }
  bool WithinText() const { return cursor_ <= length_; }
  bool IsBlank(int position) const { return text_[position - 1] == ' '; }

  int row_, column_, width_;
  TextInput input_;
  const FieldContext& context_;
  std::string text_;
  int length_ = 0;
  int cursor_ = 1;
  bool insert_ = false;
};

FieldResult TextField::Edit(const std::string& entry) {
  FieldResult result;
  for (;;) {
    if (insert_ && cursor_ > length_) {
      insert_ = false;
    }
    // Typing into the last column moves on by itself.
    if (cursor_ > width_) {
      return result;
    }
    ShowFieldCursor(row_, column_ + cursor_ - 1, insert_);
    const int key = WaitKey();
    const bool leaves = key > 0 ? Character(key, result) : Extended(key, entry, result);
    if (leaves) {
      return result;
    }
  }
}

bool TextField::Character(int character, FieldResult& result) {
  FieldEditorState& state = FieldEditor();
  state.modified = true;
  if (state.single_key) {
    if (character > ' ') {
      character = 'X';
    }
    if (character != key::kEsc) {
      result.command = "Z";
    }
  }
  switch (character) {
    case key::kBackspace:
      if (cursor_ > 1) {
        --cursor_;
        DeleteAtCursor();
      }
      return false;
    case key::kTab:
    case key::kEnter:
      result.exit = FieldExit::kNext;
      return true;
    case key::kEsc:
      result = {FieldExit::kCommand, ""};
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
  // Overwriting the last column leaves through the width test of the loop; a field that insert
  // mode fills is left here.
  return insert_ && length_ >= width_;
}

void TextField::Type(char character) {
  if (insert_) {
    text_.insert(static_cast<std::size_t>(cursor_ - 1), 1, character);
    text_.resize(width_);
    ++length_;
    DrawFrom(cursor_);
  } else {
    text_[cursor_ - 1] = character;
    if (length_ < cursor_) {
      length_ = cursor_;
    }
    PrintAt(std::string(1, character), row_, column_ + cursor_ - 1, context_.editing_attribute);
  }
  ++cursor_;
}

void TextField::DeleteAtCursor() {
  if (!WithinText()) {
    return;
  }
  text_.erase(static_cast<std::size_t>(cursor_ - 1), 1);
  text_ += ' ';
  --length_;
  DrawFrom(cursor_);
  FieldEditor().modified = true;
}

bool TextField::Extended(int key, const std::string& entry, FieldResult& result) {
  FieldEditorState& state = FieldEditor();
  switch (key) {
    case key::kShiftTab:
    case key::kUp:
      result.exit = FieldExit::kPrevious;
      return true;
    case key::kDown:
      result.exit = FieldExit::kNext;
      return true;
    case key::kLeft:
      if (state.single_key) {
        result = {FieldExit::kNext, "Z"};
        return true;
      }
      if (cursor_ == 1) {
        result.exit = FieldExit::kPrevious;
        return true;
      }
      --cursor_;
      return false;
    case key::kRight:
      if (state.single_key) {
        result = {FieldExit::kNext, "Z"};
        return true;
      }
      ++cursor_;
      return false;
    case key::kHome:
      cursor_ = 1;
      return false;
    case key::kEnd:
      cursor_ = length_ + 1;
      return false;
    case key::kCtrlLeft:
      // Back over the blanks before the cursor, then to the first character of that word.
      while (cursor_ > 1 && IsBlank(cursor_ - 1)) {
        --cursor_;
      }
      while (cursor_ > 1 && !IsBlank(cursor_ - 1)) {
        --cursor_;
      }
      return false;
    case key::kCtrlRight:
      while (cursor_ <= length_ && !IsBlank(cursor_)) {
        ++cursor_;
      }
      while (cursor_ <= length_ && IsBlank(cursor_)) {
        ++cursor_;
      }
      return false;
    case key::kIns:
      if (insert_) {
        insert_ = false;
      } else if (WithinText() && length_ < width_) {
        insert_ = true;
      }
      return false;
    case key::kDel:
      DeleteAtCursor();
      return false;
    case key::kCtrlEnd:
      // The field changes, so it counts as modified like any other change.
      text_.replace(static_cast<std::size_t>(cursor_ - 1), std::string::npos,
                    static_cast<std::size_t>(width_ - cursor_ + 1), ' ');
      length_ = cursor_ - 1;
      DrawFrom(cursor_);
      state.modified = true;
      return false;
    case key::kAltC:
      text_.assign(width_, ' ');
      length_ = 0;
      cursor_ = 1;
      DrawFrom(1);
      state.modified = true;
      return false;
    case key::kAltR:
      state.modified = true;
      Start(entry);
      return false;
    case key::kF1:
    case key::kAltP:
      // Help and printing are not part of the program yet.
      return false;
    default:
      break;
  }
  std::string_view command = CommandOfKey(key);
  if (command.empty()) {
    return false;
  }
  if (!state.single_key) {
    const bool at_last =
        context_.current_record > 0 && context_.current_record >= context_.record_count;
    if (key == key::kPgDn && at_last) {
      command = "T";
    } else if (key == key::kPgUp && context_.current_record == 1) {
      command = "B";
    }
  }
  result = {FieldExit::kCommand, std::string(command)};
  return true;
}

}  // namespace

FieldResult EditTextField(std::string& value, int column, int width, TextInput input,
                          const FieldContext& context) {
  FieldEditorState& state = FieldEditor();
  std::string entry = value;
  if (static_cast<int>(entry.size()) < width) {
    entry.resize(width, ' ');
  }
  if (state.second_page) {
    // QXUSERS.INF texts may hold NUL bytes and other codes that are edited as blanks.
    for (char& c : entry) {
      const auto code = static_cast<unsigned char>(c);
      if (code < 32 || code > 125) {
        c = ' ';
      }
    }
  }
  const int row = Cursor().row;
  TextField field(row, column, width, input, context);
  if (!field.Start(entry)) {
    return {};
  }
  FieldResult result = field.Edit(entry);

  const std::string stored = field.Value();
  value = state.single_key ? stored.substr(0, 1) : stored;
  Locate(row, column, false);
  const LeavingColours colours = ColoursForLeaving(context);
  SetColor(colours.foreground, colours.background);
  PrintAt(value, row, column, TeletypeAttribute());
  PaintBox(row, std::max(1, column - 1), row,
           std::min(kScreenColumns, column + colours.paint_last_offset), colours.paint_attribute);
  FlushKeys();
  return result;
}

}  // namespace brmk::brmksm
