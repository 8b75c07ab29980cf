#pragma once
// The user finance screen (Alt+F in Edit Users): the on-line time account of the user shown,
// with payments and debits booked and the totals and the cost per hour corrected, each on
// confirmation.

#include <span>

#include "brmksm/fields/form.h"
#include "brmksm/fields/screen_command.h"

namespace brmk::brmksm {

inline constexpr int kFinanceColourImage = 21;
inline constexpr int kFinanceMonoImage = 22;

// Runs the screen for the current user, drawing it first unless it is `reentered` after a move
// it was left with. Works on copies of the account taken from the user's QXUSERS.INF fields
// (again at F10), and puts them back there when it is left: with kNone (Esc and the commands of
// other screens) or with the move to make (kNextRecord, kPreviousRecord, kForward20, kBack20 for
// PgDn, PgUp, Ctrl+PgDn, Ctrl+PgUp). Writes nothing itself.
ScreenCommand FinanceScreen(bool reentered);

// The five fields in cursor order: amount received, amount to debit, total received, cost per
// hour, money used.
std::span<const FormField> FinanceFields();

}  // namespace brmk::brmksm
