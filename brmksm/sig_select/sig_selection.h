#pragma once
// Main-menu item [K] "SIG Selection": the SIGs of the BBS in a list of two columns, and the
// one chosen made current.

#include "common/program_flow.h"

namespace brmk::brmksm {

inline constexpr int kSigSelectionColourImage = 23;
inline constexpr int kSigSelectionMonoImage = 24;
inline constexpr int kSigSelectionHelp = 50;

// Lists every SIG of the SIG list file (its four-digit number and name), 18 to a column and two
// columns to a page, starting on the current SIG. Enter makes the SIG chosen current and loads
// its data (LoadSigData, which opens its SIG user file) when it is another SIG; Esc keeps the
// current SIG. A SIG list that cannot be read is told, and nothing changes. Returns the flow of
// LoadSigData, or back to the menu.
Flow SelectSig();

}  // namespace brmk::brmksm
