#pragma once
// What the items of the main menu do.

#include "common/program_flow.h"

namespace brmk::bkfiler {

// Carries out item 1 to 6 ([A] Edit DIR Files, [B] Locate FILE on Disk, [C] Locate FILE in DIR
// Files, [D] LOCATE Text in DIR Files, [E] Edit BKFILER Defaults, [F] SIG (Forum) Selection).
Flow RunMenuItem(int item);

}  // namespace brmk::bkfiler
