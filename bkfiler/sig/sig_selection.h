#pragma once
// SIG (Forum) Selection (main-menu item F): the SIGs of the SIG list file in a pick list of two
// columns of 18; the one chosen becomes the current SIG, whose conference file is opened in
// place of the old one.

#include <string>
#include <vector>

#include "common/program_flow.h"

namespace brmk::bkfiler {

// The items of the list: each SIG's number as four digits, a blank and its 27-character name.
std::vector<std::string> SigItems(const std::vector<std::string>& names);

// Shows the list (images 7 and 8), starting on the current SIG, until Enter chooses a SIG or
// Esc keeps the current one; PgDn and PgUp move the list 36 SIGs on and back when there are
// more than 36. A SIG chosen becomes current (its SIG file, in the directory of the current
// one, is opened; one that cannot be opened is reported and leaves the SIG without
// conferences). Returns to the main menu.
Flow SelectSig();

}  // namespace brmk::bkfiler
