/*
 * Edits a fixed-width line in place. Each edit that adds or removes a character makes up for it,
 * so the size of the string, set once by the constructor, stays the width. The length is adjusted
 * edit by edit, because a rescan would lose typed trailing blanks; only loading a text scans for
 * it.
 */
#include "common/field_line.h"

#include <algorithm>

namespace brmk {

// The blanks come first because SetText takes the width from the size of text_.
FieldLine::FieldLine(std::string_view text, int width)
    : text_(static_cast<std::size_t>(std::max(1, width)), ' ') {
  Reset(text);
}

void FieldLine::Reset(std::string_view text) {
  SetText(text);
  cursor_ = 0;
  insert_ = false;
}

void FieldLine::SetText(std::string_view text) {
  const std::size_t width = text_.size();
  text_.assign(text.substr(0, width));
  text_.resize(width, ' ');
  length_ = ActiveLength();
}

int FieldLine::ActiveLength() const {
  const std::size_t last = text_.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

void FieldLine::MoveTo(int position) {
  cursor_ = std::clamp(position, 0, Width());
}

bool FieldLine::Left() {
  if (cursor_ == 0) {
    return false;
  }
  --cursor_;
  return true;
}

bool FieldLine::Right() {
  if (PastEnd()) {
    return false;
  }
  ++cursor_;
  return true;
}

void FieldLine::End() {
  // Scans the text instead of using length_, so typed trailing blanks are skipped.
  cursor_ = std::min(ActiveLength(), Width() - 1);
}

void FieldLine::WordLeft() {
  while (cursor_ > 0 && At(cursor_ - 1) == ' ') {
    --cursor_;
  }
  while (cursor_ > 0 && At(cursor_ - 1) != ' ') {
    --cursor_;
  }
}

void FieldLine::WordRight() {
  while (cursor_ < length_ && At(cursor_) != ' ') {
    ++cursor_;
  }
  while (cursor_ < length_ && At(cursor_) == ' ') {
    ++cursor_;
  }
}

bool FieldLine::Type(char c) {
  if (PastEnd()) {
    return false;
  }
  const auto at = static_cast<std::size_t>(cursor_);
  if (insert_) {
    text_.insert(at, 1, c);
    text_.pop_back();
    // The cursor may stand beyond length_: with width 8, length 2 and cursor 5, the length becomes
    // 6.
    length_ = std::min(Width(), std::max(length_, cursor_) + 1);
  } else {
    text_[at] = c;
    length_ = std::max(length_, cursor_ + 1);
  }
  ++cursor_;
  return true;
}

bool FieldLine::EnterFromRight(char c) {
  if (PastEnd()) {
    return false;
  }
  // With the cursor at 2, "1239" and '4' give "2349": columns right of the cursor keep their
  // place.
  text_.erase(0, 1);
  text_.insert(static_cast<std::size_t>(cursor_), 1, c);
  length_ = std::max(length_, cursor_ + 1);
  return true;
}

void FieldLine::Delete() {
  if (PastEnd()) {
    return;
  }
  text_.erase(static_cast<std::size_t>(cursor_), 1);
  text_ += ' ';
  // Beyond length_ only blanks shift, so the length stays.
  if (cursor_ < length_) {
    --length_;
  }
}

bool FieldLine::Backspace() {
  if (!Left()) {
    return false;
  }
  Delete();
  return true;
}

void FieldLine::ClearToEnd() {
  std::fill(text_.begin() + cursor_, text_.end(), ' ');
  length_ = std::min(length_, cursor_);
}

void FieldLine::Clear() {
  std::fill(text_.begin(), text_.end(), ' ');
  cursor_ = 0;
  length_ = 0;
}

}  // namespace brmk
