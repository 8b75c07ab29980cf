#pragma once
// The message with which the program ends when it cannot run: the screen cleared, the error
// tone, the lines at row 10 in colour 10 on 0, then colour 7 on 0 and an empty line.

#include <string>
#include <string_view>
#include <vector>

#include "common/program_flow.h"

namespace brmk::brmksm {

// Shows the message and returns the flow that ends the program with a failure status. The
// message is repeated on standard error at the end; when it is about a path that could not be
// found, `missing_path` names it and one more line there says which host path was tried and
// what drive mapping was in force.
Flow EndWithMessage(const std::vector<std::string>& lines, std::string_view missing_path = {});

}  // namespace brmk::brmksm
