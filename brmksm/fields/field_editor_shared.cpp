#include "brmksm/fields/field_editor_shared.h"

#include <algorithm>

#include "brmksm/help/show_help.h"
#include "console/console.h"
#include "console/keys.h"

namespace brmk::brmksm {
namespace {

// Sixteenth notes at the default tempo of 120 quarter notes a minute: 0.125 s, about 2 ticks.
constexpr int kBeepNoteTicks = 2;
constexpr int kNoteE3Hz = 165;
constexpr int kNoteC3Hz = 131;

// The teletype colour in which a field's value is written once more when it is left, and the
// attribute and cells painted after it for a text field.
struct LeavingColours {
  int foreground = 0;
  int background = 0;
  int paint_attribute = 0;
  int paint_last_offset = 0;  // the painted cells end this many columns after the field start
};

LeavingColours ColoursForLeaving(const FieldContext& context) {
  const bool colour = !IsMonochromeKind(DisplayKind());
  switch (context.mode) {
    case FieldMode::kSingleKey:
      return colour ? LeavingColours{14, 3, 0x7E, 1} : LeavingColours{7, 0, 0x07, 1};
    case FieldMode::kPrompt:
      return colour ? LeavingColours{14, 11, 0x3E, 2} : LeavingColours{15, 0, 0x07, 2};
    case FieldMode::kForm:
      break;
  }
  return colour ? LeavingColours{1, 7, context.field_attribute, 2}
                : LeavingColours{15, 0, context.field_attribute, 2};
}

}  // namespace

FieldEditorState& FieldEditor() {
  static FieldEditorState state;
  return state;
}

bool HandleSharedKey(int key, EditedField& field, const FieldContext& context) {
  switch (key) {
    case key::kF1:
      ShowHelp(FieldEditor().help_context);
      return true;
    case key::kAltP:
      if (context.print_user != nullptr) {
        context.print_user();
      }
      return true;
    case key::kAltC:
      FieldEditor().modified = true;
      field.Clear();
      return true;
    case key::kAltR:
      FieldEditor().modified = true;
      field.Restore();
      return true;
    default:
      return false;
  }
}

void ShowFieldCursor(int row, int column, bool block) {
  const bool colour = !IsMonochromeKind(DisplayKind());
  const int last_line = colour ? 7 : 13;
  Locate(row, column, true, block ? 0 : last_line - 1, last_line);
}

void ShortBeep() {
  Tone(kNoteE3Hz, kBeepNoteTicks);
  Tone(kNoteC3Hz, kBeepNoteTicks);
}

void LeaveField(int row, int column, std::string_view shown, const FieldContext& context,
                bool paint_around) {
  Locate(row, column, false);
  const LeavingColours colours = ColoursForLeaving(context);
  SetColor(colours.foreground, colours.background);
  PrintAt(shown, row, column, TeletypeAttribute());
  if (paint_around) {
    PaintBox(row, std::max(1, column - 1), row,
             std::min(kScreenColumns, column + colours.paint_last_offset), colours.paint_attribute);
  }
  FlushKeys();
}

}  // namespace brmk::brmksm
