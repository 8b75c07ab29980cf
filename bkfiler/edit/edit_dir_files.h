#pragma once
// Edit DIR Files (main-menu item A): a conference and one of its DIRs are chosen, the DIR file
// is loaded and left again (saved in sorted order when it changed), and the conference list
// comes back, until Esc.

#include "common/program_flow.h"

namespace brmk::bkfiler {

Flow EditDirFiles();

}  // namespace brmk::bkfiler
