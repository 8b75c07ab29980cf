#pragma once
// Batch mode: the keywords of the option string run one after another with the main menu
// image shown, and the program ends after them.

#include <functional>
#include <string_view>

#include "brmksm/menu/operations.h"
#include "common/program_flow.h"

namespace brmk::brmksm {

struct BatchOperations {
  std::function<Flow()> pack;   // without its confirmation question
  std::function<Flow()> index;  // Create User Index Files
  std::function<Flow(BatchSort)> sort;
};
BatchOperations StandardBatchOperations();

// Runs the option string. Empty tokens before the first keyword are skipped; after one, an
// empty token ends the batch through the exit sequence. A key pressed ends the program at once,
// before the next keyword. A sort key outside 1 to 10 sounds the error tone and the batch goes
// on; it then ends with status 1 and a closing line that names the key. A lone "/" waits for a
// key, which ends the program.
Flow BatchMode(std::string_view option_string, const BatchOperations& operations);

}  // namespace brmk::brmksm
