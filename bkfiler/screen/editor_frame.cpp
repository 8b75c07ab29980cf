/*
 * Clears the screen in attribute 7 and puts the header image that suits the display kind on it.
 */
#include "bkfiler/screen/editor_frame.h"

#include "bkfiler/program_state.h"
#include "bkfiler_images.h"
#include "console/console.h"

namespace brmk::bkfiler {

void DrawEditorFrame() {
  SetColor(7, 0);
  Cls();
  ShowImage(
      images::Bkfiler(Program().monochrome ? kEditorHeaderMonoImage : kEditorHeaderColourImage), 0);
}

}  // namespace brmk::bkfiler
