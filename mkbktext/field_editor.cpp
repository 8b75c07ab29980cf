/*
 * Runs a loop that redraws the field, waits for a key and either changes the text or ends with
 * that key as the result. Insertions and deletions shift the tail and keep the string at its
 * starting width. The typing mode is held in no variable outside the call: the shape of the
 * console cursor carries it from one edit to the next.
 */
#include "mkbktext/field_editor.h"

#include <cstddef>

#include "console/console.h"
#include "console/keys.h"

namespace brmk {
namespace {

bool IsNumberCharacter(int code) {
  return (code >= '0' && code <= '9') || code == '+' || code == '-' || code == '.' || code == 'E' ||
         code == 'e';
}

// The count of characters up to and including the last non-blank one.
std::size_t ActiveLength(const std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? 0 : end + 1;
}

void ShowCursorShape(bool insert) {
  if (insert) {
    Locate(std::nullopt, std::nullopt, true, kInsertCursorFirst, kInsertCursorLast);
  } else {
    Locate(std::nullopt, std::nullopt, true, kOvertypeCursorFirst, kOvertypeCursorLast);
  }
}

}  // namespace

int EditField(std::string& text, int& active_length, FieldFlags flags, int normal_attribute,
              int edit_attribute, int row, int column) {
  const std::string original = text;
  const std::size_t width = text.size();
  // Shape 3 to 7 spans 4 and starts in insert mode; shape 6 to 7 spans 1 and starts in overtype.
  bool insert = Cursor().last_scan_line - Cursor().first_scan_line >= 4;
  ShowCursorShape(insert);
  std::size_t position = 0;
  int exit_key = 0;
  while (exit_key == 0) {
    PrintAt(text, row, column, edit_attribute);
    Locate(row, column + static_cast<int>(position), true);
    int key = WaitKey();
    if (key >= 32 && key <= 255) {
      if (flags.numbers_only && !IsNumberCharacter(key)) {
        continue;
      }
      if (flags.upper_case && key >= 'a' && key <= 'z') {
        key -= 'a' - 'A';
      }
      if (insert) {
        // The character pushed past the right edge is lost: inserting X at the start of "abc"
        // gives "Xab".
        text.insert(position, 1, static_cast<char>(key));
        text.pop_back();
      } else {
        text[position] = static_cast<char>(key);
      }
      // Filling the last cell ends the edit, so a one-cell field takes its answer without ENTER.
      if (position + 1 == width) {
        exit_key = key;
      } else {
        ++position;
      }
      continue;
    }
    switch (key) {
      case key::kLeft:
        if (position == 0) {
          exit_key = key;
        } else {
          --position;
        }
        break;
      case key::kRight:
        if (position + 1 == width) {
          exit_key = key;
        } else {
          ++position;
        }
        break;
      case key::kHome:
        position = 0;
        break;
      case key::kEnd:
        position = ActiveLength(text);
        // A full field has no cell after its text, so the cursor stops on the last one.
        if (position == width) {
          position = width - 1;
        }
        break;
      case key::kBackspace:
        if (position == 0) {
          exit_key = key;
        } else {
          --position;
          text.erase(position, 1);
          text.push_back(' ');
        }
        break;
      case key::kDel:
        text.erase(position, 1);
        text.push_back(' ');
        break;
      case key::kIns:
        insert = !insert;
        ShowCursorShape(insert);
        break;
      case key::kAltC:
        text.assign(width, ' ');
        position = 0;
        break;
      case key::kAltR:
        // The cursor position stays valid, because the width is unchanged.
        text = original;
        break;
      default:
        // ENTER, ESC and other keys not handled above are left to the caller.
        exit_key = key;
        break;
    }
  }
  PrintAt(text, row, column, normal_attribute);
  active_length = static_cast<int>(ActiveLength(text));
  return exit_key;
}

}  // namespace brmk
