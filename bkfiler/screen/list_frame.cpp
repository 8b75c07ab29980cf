/*
 * Draws the frame that lists and dialogues share. DrawScreenFrame clears the whole screen, so
 * titles, prompts and key lines have to be printed after it.
 */
#include "bkfiler/screen/list_frame.h"

#include "bkfiler/program_state.h"
#include "bkfiler/screen/messages.h"
#include "console/console.h"

namespace brmk::bkfiler {

void DrawScreenFrame() {
  SetColor(7, 0);
  Cls();
  DrawBox(1, 1, kScreenRows, kScreenColumns, 3, 1);
}

void DrawListFrame(std::string_view title) {
  DrawScreenFrame();
  PrintCentred(title, 2, Program().attributes.status);
}

void ShowListKeys(std::string_view text) {
  PrintCentred(text, 24, Program().attributes.status);
  // Painting after the text gives the row one attribute throughout; columns 1 and 80 are left out
  // because the frame stands there.
  PaintBox(24, 2, 24, kScreenColumns - 1, Program().attributes.status);
}

}  // namespace brmk::bkfiler
