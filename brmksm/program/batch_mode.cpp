#include "brmksm/program/batch_mode.h"

#include <string>

#include "brmksm/bbs/user_files.h"
#include "brmksm/menu/main_menu.h"
#include "brmksm/program/command_line.h"
#include "brmksm/program/program_state.h"
#include "console/console.h"

namespace brmk::brmksm {

namespace {

// Runs one keyword. A sort key out of range sounds the error tone and the batch goes on, but
// the sort was not done: `skipped` is set and the closing message says so.
Flow RunKeyword(const BatchCommand& command, const BatchOperations& operations, bool& skipped) {
  switch (command.keyword) {
    case BatchKeyword::kPack:
      return operations.pack();
    case BatchKeyword::kIndex:
      return operations.index();
    case BatchKeyword::kSort:
      if (command.sort_key < kFirstSortKey || command.sort_key > kLastSortKey) {
        ErrorTone();
        AddClosingLine("Sort key " + std::to_string(command.sort_key) +
                       " is not 1 to 10: that sort was not done.");
        skipped = true;
        return kBackToMenu;
      }
      return operations.sort({command.sort_key, command.order_flag});
    case BatchKeyword::kNone:
      break;
  }
  return kBackToMenu;
}

// True when a token of the option string is not empty: blanks, tabs and NULs before a token
// are skipped and "/" separates tokens, so any other character makes one.
bool HasKeyword(std::string_view option_string) {
  return option_string.find_first_not_of(std::string_view(" \t\0/", 4)) != std::string_view::npos;
}

}  // namespace

BatchOperations StandardBatchOperations() {
  return {
      [] { return PackUsers(/*confirm=*/false); },
      [] { return CreateUserIndexFiles(); },
      [](BatchSort sort) { return SortUserRecords(sort); },
  };
}

Flow BatchMode(std::string_view option_string, const BatchOperations& operations) {
  // The operations draw in the main-menu set, as they do when started from the menu.
  Program().attributes = MainMenuAttributes(Program().monochrome);
  SetColor(7, 0);
  Cls();
  ShowMainMenuImage();
  if (const Flow opened = OpenUserFiles(); opened.next != Next::kMainMenu) {
    return opened;
  }
  OptionTokens tokens(option_string);
  bool token_taken = false;
  bool skipped = false;  // a keyword was not carried out: the status says so
  for (;;) {
    const std::string token = tokens.Next();
    if (GetKey() != 0) {
      return {Next::kEnd, 0};
    }
    if (token.empty()) {
      if (token_taken) {
        return {Next::kExit, skipped ? 1 : 0};
      }
      if (!HasKeyword(option_string)) {
        // Nothing but "/": wait with the menu shown until a key ends the program.
        WaitKey();
        return {Next::kEnd, 0};
      }
      continue;
    }
    token_taken = true;
    if (const Flow flow = RunKeyword(ParseBatchToken(token), operations, skipped);
        flow.next != Next::kMainMenu) {
      return flow;
    }
    // Back at the main menu, which in batch mode goes on with the next keyword.
    Program().attributes = MainMenuAttributes(Program().monochrome);
  }
}

}  // namespace brmk::brmksm
