#pragma once
// "/LIST" on the command line: the file list written without any screen, then the end of the
// program. It is the job a SysOp runs unattended (from cron, after uploads), so the exit status
// tells the truth: 0 when the list is in place, 1 when it could not be written (the old list
// is then as it was), 2 when the command line names no output file; every problem is also
// written to standard error.

#include "common/program_flow.h"

namespace brmk::bkfiler {

// Writes the list that the command tail of Program() asks for ("/LIST FILES.TXT 1-10"). Returns
// the flow that ends the program.
Flow RunFileList();

}  // namespace brmk::bkfiler
