#pragma once
// The operations that the main menu and the batch keywords start. Each returns to the main
// menu unless it ends the program.

#include <optional>

#include "common/program_flow.h"

namespace brmk::brmksm {

// A sort given on the command line: key 1 to 10 and the order flag (0 ascending).
struct BatchSort {
  int sort_key = 0;
  int order_flag = 0;
};

// Create User Index Files ("INDE", and the rebuild after users were added or renamed).
Flow CreateUserIndexFiles();
// Item [B]: the user index files, then the alias name index when the nodes were down.
Flow CreateIndexFilesFromMenu();
// Pack; `confirm` asks its question first (from the menu, not in batch mode).
Flow PackUsers(bool confirm);
Flow PurgeUsers();
// Sort User Records; with a batch sort it runs without its questions.
Flow SortUserRecords(std::optional<BatchSort> batch_sort);
Flow StandardizePhoneFormats();

}  // namespace brmk::brmksm
