#pragma once
// Main-menu item [E] "Define Text & Graphics Editors", and the whole program in editors-only
// mode: the paths of the SysOp's text and graphics editors, kept in BRMKSM.CFG in the BBS home
// directory (line 1 the text editor, line 2 the graphics editor). Nothing here starts them.

#include <string_view>

#include "common/program_flow.h"

namespace brmk::brmksm {

inline constexpr int kEditorsColourImage = 15;
inline constexpr int kEditorsMonoImage = 16;
inline constexpr int kTextEditorHelp = 23;
inline constexpr int kGraphicsEditorHelp = 24;
inline constexpr std::string_view kEditorsFileName = "BRMKSM.CFG";

// Shows the two paths over the main menu and edits each once, text editor first, however the
// field is left; checks each (CheckEditorPath) and writes both to BRMKSM.CFG through a work file
// (the old file stays whole when the write fails, which is told). Returns to the main menu; in
// editors-only mode the flow ends the program, with status 1 when BRMKSM.CFG was not written.
Flow DefineEditors();

}  // namespace brmk::brmksm
