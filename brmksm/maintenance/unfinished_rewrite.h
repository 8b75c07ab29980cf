#pragma once
// A rewrite of the user files that a run did not finish (power loss, SIGKILL) is finished at the
// next start, before anything else reads or writes those files.

#include "common/program_flow.h"

namespace brmk::brmksm {

// Finishes the journal beside USERS, if there is one, and says so (on the screen for a moment,
// and on standard error at the end of the run). A journal that another program holds (its
// rewrite is running now) or that cannot be finished ends the program with a message; otherwise
// the start goes on.
Flow FinishUnfinishedRewrite();

}  // namespace brmk::brmksm
