#pragma once
// The conference registration screen (Alt+M in Edit Users): the conferences of the current SIG
// sixteen at a time, with the user's registration and co-SysOp marks, switched with "X" and
// blank.

#include "brmksm/fields/screen_command.h"

namespace brmk::brmksm {

inline constexpr int kConferencesColourImage = 19;
inline constexpr int kConferencesMonoImage = 20;
inline constexpr int kRegistrationMarkHelp = 18;
inline constexpr int kCoSysopMarkHelp = 22;

// Runs the screen for the current user, drawing it first unless it is `reentered` after a move
// it was left with. The marks change the user's two bit maps in memory. Returns kNextRecord for
// Ctrl+PgDn and kPreviousRecord for Ctrl+PgUp (the user is written first when a mark was
// typed), or kNone for Esc and every other command, after which the user is to be written: the
// screen leaves the modified flag set.
ScreenCommand ConferenceScreen(bool reentered);

}  // namespace brmk::brmksm
