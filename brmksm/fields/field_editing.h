#pragma once
// What the text and the number field editor share with the screens that call them: how a
// field was left, the context a field is edited in, and the values kept for the whole run.

#include <cstdint>

#include "brmksm/fields/screen_command.h"

namespace brmk::brmksm {

enum class FieldExit {
  kNext = 0,      // go to the next field
  kPrevious = 1,  // go to the previous field
  kCommand = 2,   // carry out the screen command of FieldResult::command
};

struct FieldResult {
  FieldExit exit = FieldExit::kNext;
  // With kCommand: the command (kLeave for Esc). With kNext: kOtherMark from a one-character
  // switch, else kNone.
  ScreenCommand command = ScreenCommand::kNone;
};

enum class FieldMode {
  kForm,       // a data field of a screen
  kPrompt,     // a question field: only the colours in which it is left differ
  kSingleKey,  // a one-character switch: any character key stores "X" or a blank and leaves
};

// What a field is edited in and for: the attributes, the record position of Edit Users (PgUp
// and PgDn of a text field wrap there: PgDn at the last record gives kFirstRecord, PgUp at
// record 1 kLastRecord), and the screen's way of editing.
struct FieldContext {
  int editing_attribute = 0x0E;  // the text while it is edited (first of the editor pair)
  int field_attribute = 0x71;    // data fields of the current attribute set
  std::int32_t current_record = 0;
  std::int32_t record_count = 0;
  FieldMode mode = FieldMode::kForm;
  // The texts edited come from QXUSERS.INF, which may hold NUL bytes and other codes: every
  // character below 32 or above 125 is edited as a blank.
  bool blank_control_codes = false;
  // What Alt+P does: print the user shown (set while Edit Users shows one); nullptr: nothing.
  void (*print_user)() = nullptr;
};

// The values the editors share with the screens for the whole run.
struct FieldEditorState {
  bool modified = false;  // set by the editors when a field changes; cleared by the caller
  int help_context = 0;   // the field being edited (for F1)
};

FieldEditorState& FieldEditor();

}  // namespace brmk::brmksm
