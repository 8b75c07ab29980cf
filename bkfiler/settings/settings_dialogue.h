#pragma once
// Edit BKFILER Defaults (main-menu item E): every setting of BKFILER.CFG asked in a fixed
// order on a framed screen, then the file written and the settings taken into use at once.

#include "common/program_flow.h"

namespace brmk::bkfiler {

// Asks the ten questions (sort method and direction of the DIR files, of the public and of the
// private upload DIR, extended memory, the backup, the archive utility and the GIF viewer),
// writes BKFILER.CFG where the program keeps it and comes back to the main menu. A file that
// cannot be written is reported; the answers hold for this run all the same.
Flow EditDefaults();

}  // namespace brmk::bkfiler
