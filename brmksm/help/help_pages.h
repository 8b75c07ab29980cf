#pragma once
// The help pages that ship with the maintenance utility, one per help context, from which
// BRMKSM.ndx and BRMKSM.hlp are written.

#include <vector>

#include "tests/support/bbs_builders.h"

namespace brmk::brmksm {

const std::vector<builders::HelpPage>& HelpPages();

}  // namespace brmk::brmksm
