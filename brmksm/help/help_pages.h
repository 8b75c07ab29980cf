#pragma once
// The help pages that ship with the maintenance utility, one per help context, from which
// BRMKSM.ndx and BRMKSM.hlp are written.

#include <vector>

#include "brmksm/help/help_file_format.h"

namespace brmk::brmksm {

const std::vector<HelpPage>& HelpPages();

}  // namespace brmk::brmksm
