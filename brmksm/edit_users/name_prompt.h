#pragma once
// The name prompt with which Edit Users begins: a name looked up in the user index files, "L"
// for the user listing, "Q" or nothing to go back to the main menu.

namespace brmk::brmksm {

enum class PromptOutcome { kMainMenu, kShowUser };

// Draws the prompt window and reads a name. kShowUser leaves the user to show as the current
// record: the one picked in the listing, the one found, or (after "Search was unsuccessful!")
// the record the lookup stopped at.
PromptOutcome NamePrompt();

}  // namespace brmk::brmksm
