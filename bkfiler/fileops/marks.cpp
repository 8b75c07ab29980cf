/*
 * Changes the action and target fields of an entry in memory; no file is touched here. An entry
 * without a mark has its own DIR as target, which Unmark restores. ToggleTransferMark keeps the
 * chosen target in the program state, and RepeatLastMark reads it from there for other entries.
 */
#include "bkfiler/fileops/marks.h"

#include "bkfiler/fileops/target_choice.h"
#include "bkfiler/program_state.h"

namespace brmk::bkfiler {

namespace {

void Unmark(DirEntry& entry, const DirPlace& place) {
  entry.action = kNoAction;
  entry.target_conference = static_cast<std::int16_t>(place.conference);
  entry.target_dir = static_cast<std::int16_t>(place.dir_number);
}

// Gives the entry a copy or move to the target; to its own DIR that is no mark at all.
void MarkTransfer(DirEntry& entry, const DirPlace& place, std::int16_t action, int conference,
                  int dir) {
  if (conference == place.conference && dir == place.dir_number) {
    Unmark(entry, place);
    return;
  }
  entry.action = action;
  entry.target_conference = static_cast<std::int16_t>(conference);
  entry.target_dir = static_cast<std::int16_t>(dir);
}

}  // namespace

void ToggleDeleteMark(DirEntry& entry, const DirPlace& place) {
  // Read before Unmark clears the action; read after it, a second press would mark the entry
  // again.
  const bool marked = entry.action == kDeleteAction;
  Unmark(entry, place);
  if (!marked) {
    entry.action = kDeleteAction;
  }
}

void ToggleTransferMark(DirEntry& entry, const DirPlace& place, std::int16_t action) {
  // Only the same action toggles off. Copy on an entry marked for move asks for a new target, and
  // giving none drops the move mark as well.
  if (entry.action == action) {
    Unmark(entry, place);
    return;
  }
  const std::optional<Target> target = ChooseTarget(action, place);
  if (!target) {
    Unmark(entry, place);
    return;
  }
  // Remembered before the target is compared with the entry's own DIR, so a choice that leaves
  // this entry unmarked can still be repeated from another DIR.
  Program().last_mark = {true, target->conference, target->dir, action};
  MarkTransfer(entry, place, action, target->conference, target->dir);
}

void RepeatLastMark(DirEntry& entry, const DirPlace& place) {
  const RememberedMark& last = Program().last_mark;
  if (last.set) {
    MarkTransfer(entry, place, last.action, last.conference, last.dir);
  }
}

}  // namespace brmk::bkfiler
