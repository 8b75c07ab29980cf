/*
 * Runs the screen for the two editor paths. DefineEditors draws the image, then passes each path
 * through EditPath, which lets the user type, has CheckEditorPath settle what is stored, and
 * redraws the field with that result. Both results go into the shared ProgramState first and then
 * together to WriteEditorsFile, so the state already holds the new paths if the write fails. Both
 * paths must be settled before the write because the file is written as a whole.
 */
#include "brmksm/editors/define_editors.h"

#include <string>

#include "brmksm/editors/editor_path.h"
#include "brmksm/fields/field_editing.h"
#include "brmksm/fields/text_field_editor.h"
#include "brmksm/program/failure_box.h"
#include "brmksm/program/program_state.h"
#include "brmksm_images.h"
#include "common/errors.h"
#include "common/work_file.h"
#include "console/console.h"

namespace brmk::brmksm {
namespace {

constexpr int kTextEditorRow = 18;
constexpr int kTextEditorColumn = 38;
constexpr int kTextEditorWidth = 36;
constexpr int kGraphicsEditorRow = 20;
constexpr int kGraphicsEditorColumn = 42;
constexpr int kGraphicsEditorWidth = 32;
constexpr int kPathAttribute = 0x1E;
constexpr char kEditorsWorkFileName[] = "BRMKSM.$$$";

// Edits one path and returns the path to store, shown in the field.
std::string EditPath(std::string path, int row, int column, int width, int help_context) {
  const ProgramState& state = Program();
  FieldEditor().help_context = help_context;
  FieldContext context;
  // The editor and help context are set per field. Prompt mode changes only the colours left on
  // the field, and the repaint below covers those.
  context.editing_attribute = state.attributes.editor_first;
  context.field_attribute = state.attributes.field;
  context.mode = FieldMode::kPrompt;
  Locate(row, column);
  // How the field was left does not matter here: Enter, Esc and a command key all go on to the
  // check with whatever text the field holds.
  static_cast<void>(EditTextField(path, column, width, TextInput::kUpperCase, context));
  std::string checked = CheckEditorPath(path);
  std::string shown = checked;
  // Padding overwrites what was typed: a refused path comes back empty and blanks the field. It
  // can also cut, since a 34-character path that gains ".EXE" has 38 characters and a width of 36
  // shows the first 36; the returned path stays whole.
  shown.resize(static_cast<std::size_t>(width), ' ');
  PrintAt(shown, row, column, state.monochrome ? 0x07 : kPathAttribute);
  if (!state.monochrome) {
    // Leaving a text field also paints the column before it, so the repaint starts there: columns
    // 37 to 73 for the text editor.
    PaintBox(row, column - 1, row, column + width - 1, kPathAttribute);
  }
  return checked;
}

// BRMKSM.CFG written whole through its work file; the error, or 0.
DosError WriteEditorsFile(const std::string& text_editor, const std::string& graphics_editor) {
  const std::string text = text_editor + "\r\n" + graphics_editor + "\r\n";
  WorkFile work;
  DosError error = work.Create({std::string(kEditorsFileName), kEditorsWorkFileName, ""});
  // Each step runs only if the one before succeeded, so Commit is never reached with a partly
  // written text, and the first error is the one returned.
  if (error == kOk) {
    error = work.Append(text.data(), text.size());
  }
  if (error == kOk) {
    error = work.Commit();
  }
  return error;
}

}  // namespace

Flow DefineEditors() {
  ProgramState& state = Program();
  FieldEditor().help_context = kTextEditorHelp;
  ShowImage(images::Brmksm(state.monochrome ? kEditorsMonoImage : kEditorsColourImage),
            RowOffset(15));
  // The graphics path is printed now because its own edit comes second; otherwise its field would
  // show no path while the text editor is edited.
  PrintAt(state.graphics_editor_path, kGraphicsEditorRow, kGraphicsEditorColumn,
          state.monochrome ? 0x07 : kPathAttribute);
  state.text_editor_path = EditPath(state.text_editor_path, kTextEditorRow, kTextEditorColumn,
                                    kTextEditorWidth, kTextEditorHelp);
  state.graphics_editor_path =
      EditPath(state.graphics_editor_path, kGraphicsEditorRow, kGraphicsEditorColumn,
               kGraphicsEditorWidth, kGraphicsEditorHelp);
  if (const DosError error = WriteEditorsFile(state.text_editor_path, state.graphics_editor_path);
      error != kOk) {
    const std::string text = std::string(kEditorsFileName) + " was not written (" +
                             std::string(ErrorTextOf(error)) + "): it is as it was.";
    ShowFailureBox(text);
    if (state.editors_only) {
      return {Next::kExit, 1};
    }
  }
  return state.editors_only ? kExitProgram : kBackToMenu;
}

}  // namespace brmk::brmksm
