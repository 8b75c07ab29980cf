#pragma once
// The question of the finance screen before a value changes: " Are you Sure (N,y)? " on row
// 22 over the screen's key line, which comes back afterwards.

namespace brmk::brmksm {

// Asks, after a pause of 3 ticks that throws away the keys typed ahead, and answers true for
// Y alone: N, Esc, Enter (the N shown) and every other key answer No.
bool ConfirmChange();

}  // namespace brmk::brmksm
