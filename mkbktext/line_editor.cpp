/*
 * Edits one line of text on the console, key by key. EditLine loads the text into a FieldLine,
 * then repeats: repaint the field, place the cursor, wait for a key and hand it to LineKey, which
 * changes the line and answers 0 to go on or the key that ends the edit. The caller's text is
 * replaced after that loop, not during it. With kAnyOtherKey the cursor shape left on the console
 * carries the typing mode into the next edit.
 */
#include "mkbktext/line_editor.h"

#include "common/field_line.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk {
namespace {

bool IsNumberCharacter(int code) {
  return (code >= '0' && code <= '9') || code == '+' || code == '-' || code == '.' || code == 'E' ||
         code == 'e';
}

void ShowCursorShape(LineExit exit, bool insert) {
  if (exit == LineExit::kAnyOtherKey) {
    if (insert) {
      Locate(std::nullopt, std::nullopt, true, kInsertCursorFirst, kInsertCursorLast);
    } else {
      Locate(std::nullopt, std::nullopt, true, kOvertypeCursorFirst, kOvertypeCursorLast);
    }
    return;
  }
  const bool monochrome = IsMonochromeKind(DisplayKind());
  const int first = monochrome ? 11 : 6;
  const int last = monochrome ? 12 : 7;
  Locate(std::nullopt, std::nullopt, true, insert ? first - kInsertCursorRaiseLines : first, last);
}

// One key on the line. Returns the key when it ends the edit, else 0.
int LineKey(FieldLine& line, int key, const LineEditorOptions& options,
            const std::string& original) {
  const bool edges_end = options.exit == LineExit::kAnyOtherKey;
  if (key >= 32 && key <= 255) {
    if (options.numbers_only && !IsNumberCharacter(key)) {
      return 0;
    }
    if (options.upper_case && key >= 'a' && key <= 'z') {
      key -= 'a' - 'A';
    }
    line.Type(static_cast<char>(key));
    // The key returned is the one stored, so an n typed into a one-cell upper-case field comes
    // back as N.
    if (line.PastEnd()) {
      if (edges_end) {
        return key;
      }
      line.MoveTo(line.Width() - 1);
    }
    return 0;
  }
  switch (key) {
    case key::kLeft:
      // Left() runs in both modes; its result counts just where the edges end the edit.
      return !line.Left() && edges_end ? key : 0;
    case key::kRight:
      if (line.AtLast()) {
        return edges_end ? key : 0;
      }
      line.Right();
      return 0;
    case key::kHome:
      line.Home();
      return 0;
    case key::kEnd:
      line.End();
      return 0;
    case key::kBackspace:
      return !line.Backspace() && edges_end ? key : 0;
    case key::kDel:
      line.Delete();
      return 0;
    case key::kIns:
      line.SetInsert(!line.Inserting());
      ShowCursorShape(options.exit, line.Inserting());
      return 0;
    case key::kEnter:
    case key::kEsc:
      return key;
    default:
      break;
  }
  // Leaving here makes kEnterOrEsc edits ignore Alt-C and Alt-R too.
  if (!edges_end) {
    return 0;
  }
  switch (key) {
    case key::kAltC:
      line.Clear();
      return 0;
    case key::kAltR:
      line.SetText(original);
      return 0;
    default:
      return key;
  }
}

}  // namespace

int EditLine(std::string& text, int& active_length, const LineEditorOptions& options,
             int normal_attribute, int edit_attribute, int row, int column) {
  const int width = options.max_length > 0 ? options.max_length : static_cast<int>(text.size());
  FieldLine line(text, width);
  // Taken after the fit to the width, so Alt-R puts back a text as wide as the field.
  const std::string original = line.Text();
  // Has to be read before ShowCursorShape replaces the shape in force.
  const bool insert = options.exit == LineExit::kAnyOtherKey &&
                      Cursor().last_scan_line - Cursor().first_scan_line >= 4;
  line.SetInsert(insert);
  ShowCursorShape(options.exit, insert);
  int exit_key = 0;
  while (exit_key == 0) {
    PrintAt(line.Text(), row, column, edit_attribute);
    Locate(row, column + line.Cursor(), true);
    exit_key = LineKey(line, WaitKey(), options, original);
  }
  text = line.Text();
  PrintAt(text, row, column, normal_attribute);
  active_length = line.ActiveLength();
  return exit_key;
}

}  // namespace brmk
