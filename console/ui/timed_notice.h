#pragma once
// A timed notice: a message shown for a fixed number of clock ticks, during which every key
// typed is thrown away (Esc included), so that nothing typed at the message acts on the screen
// that comes back. Optionally in a box, with the error tone, over a saved area that is put
// back when the time is up.

#include <optional>
#include <string_view>

#include "console/ui/saved_area.h"

namespace brmk {

// The box of a notice: `cleared` is filled with blanks in `attribute`, then a frame of
// `frame_style` (as DrawBox) is drawn round `frame` in the same attribute.
struct NoticeBox {
  ScreenRect cleared;
  ScreenRect frame;
  int frame_style = 1;
  int attribute = 0x07;
};

struct TimedNotice {
  // The area put back when the time is up; none leaves the notice on the screen.
  std::optional<ScreenRect> saved;
  std::optional<NoticeBox> box;
  std::string_view text;
  int row = 1, column = 1, attribute = 0x07;
  bool error_tone = true;  // sounded once the notice is drawn
  int ticks = 0;
};

// Shows the notice: saves its area, draws the box and the text, sounds the error tone, lets its
// ticks pass discarding keys, and puts the area back.
void ShowTimedNotice(const TimedNotice& notice);

// Lets `ticks` clock ticks pass, throwing away every key typed before or meanwhile. A lone Esc
// read at the end, which the terminal tells from the start of a key sequence only after a short
// pause, is waited for and thrown away too.
void DiscardKeysFor(int ticks);

}  // namespace brmk
