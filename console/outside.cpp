/*
 * Wraps a child run between Leave and Return of the backend and then redraws the screen with
 * Present, also when the run reports an error.
 */
#include "console/outside.h"

#include <cstdio>

#include "common/process.h"
#include "console/backend.h"
#include "console/console.h"

namespace brmk {

int RunOutside(const std::vector<std::string>& argv, int& exit_status, std::string_view greeting) {
  Backend().Leave();
  if (!greeting.empty()) {
    std::fwrite(greeting.data(), 1, greeting.size(), stdout);
    // Flushed before the child starts, or the buffered greeting could appear after the child's own
    // output.
    std::fflush(stdout);
  }
  const int error = RunAndWait(argv, exit_status);
  Backend().Return();
  Present();
  return error;
}

int RunBatchOutside(const std::string& host_batch_path, const std::vector<std::string>& args,
                    int& exit_status) {
  Backend().Leave();
  const int error = RunBatchFile(host_batch_path, args, exit_status);
  Backend().Return();
  Present();
  return error;
}

}  // namespace brmk
