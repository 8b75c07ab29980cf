#pragma once
// The message with which the program ends when it cannot run: the screen cleared, the error
// tone, the lines at row 10 in colour 10 on 0, then colour 7 on 0 and an empty line.

#include <string>
#include <vector>

#include "common/program_flow.h"

namespace brmk::brmksm {

// Shows the message and returns the flow that ends the program with a failure status.
Flow EndWithMessage(const std::vector<std::string>& lines);

}  // namespace brmk::brmksm
