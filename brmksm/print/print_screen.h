#pragma once
// Main-menu item [H] "Print User Records": the print settings (first and last record, layout,
// printer port), then the listing.

#include "common/program_flow.h"

namespace brmk::brmksm {

inline constexpr int kPrintColourImage = 7;
inline constexpr int kPrintMonoImage = 8;
inline constexpr int kPrintHelp = 45;

// Shows the screen with the settings reset (records 1 to the record count, layout A, port 1)
// and edits them until PgDn, which prints, or Esc. A first record below 1 or past the last
// becomes 1; a last record before the first or past the last sounds the error tone and returns
// at once; a layout other than A, B or C becomes A and is edited again.
Flow PrintScreen();

}  // namespace brmk::brmksm
