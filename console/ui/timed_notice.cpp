#include "console/ui/timed_notice.h"

namespace brmk {

void DiscardKeysFor(int ticks) {
  FlushKeys();
  for (int tick = 0; tick < ticks; ++tick) {
    WaitTicks(1);
    FlushKeys();
  }
  // A pending Esc comes out once the terminal's pause for a sequence is over; the wait for
  // input lasts no longer than that pause when one is pending.
  GiveUpSlice();
  FlushKeys();
}

void ShowTimedNotice(const TimedNotice& notice) {
  std::optional<SavedScreenArea> saved;
  if (notice.saved) {
    saved.emplace(*notice.saved);
  }
  if (notice.box) {
    const NoticeBox& box = *notice.box;
    ClearBox(box.cleared.row1, box.cleared.column1, box.cleared.row2, box.cleared.column2,
             box.attribute);
    DrawBox(box.frame.row1, box.frame.column1, box.frame.row2, box.frame.column2, box.frame_style,
            box.attribute);
  }
  PrintAt(notice.text, notice.row, notice.column, notice.attribute);
  if (notice.error_tone) {
    ErrorTone();
  }
  DiscardKeysFor(notice.ticks);
}

}  // namespace brmk
