#pragma once
// The screen commands a field editor leaves a field with, and the keys that give them.

namespace brmk::brmksm {

enum class ScreenCommand {
  kNone,            // no command: the field was left for the next or the previous one
  kLeave,           // Esc: leave the screen
  kNextRecord,      // PgDn
  kPreviousRecord,  // PgUp
  kForward20,       // Ctrl+PgDn
  kBack20,          // Ctrl+PgUp
  kFirstRecord,     // Alt+T
  kLastRecord,      // Alt+B
  kRepeatSearch,    // Alt+L
  kDeleteUser,      // Alt+D
  kAddUser,         // Alt+A
  kSearch,          // Alt+S
  kConferences,     // Alt+M
  kFinance,         // Alt+F
  kTogglePage,      // F2 (and Shift+Tab in a number field)
  kRestoreAll,      // F10, number fields only
  kOtherMark,       // a one-character switch left with Left, Right or a character key
};

// The command of a command key that both field editors take (PgDn, PgUp, Ctrl+PgDn, Ctrl+PgUp,
// Alt+T, Alt+B, Alt+L, Alt+D, Alt+A, Alt+S, Alt+M, Alt+F, F2); kNone for any other key.
ScreenCommand CommandOfKey(int key);

// The commands that move to another record: next, previous, 20 on, 20 back, first, last.
bool IsMove(ScreenCommand command);

}  // namespace brmk::brmksm
