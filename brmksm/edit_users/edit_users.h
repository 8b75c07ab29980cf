#pragma once
// Edit Users: the two-page form that shows one user of USERS with its QXUSERS.INF record, saves
// it before every move, adds and deletes users and starts the searches.

#include <cstdint>
#include <functional>

#include "brmksm/conferences/conference_screen.h"
#include "brmksm/fields/screen_command.h"
#include "brmksm/finance/finance_screen.h"
#include "common/program_flow.h"

namespace brmk::brmksm {

inline constexpr int kFirstPageColourImage = 9;
inline constexpr int kFirstPageMonoImage = 10;
inline constexpr int kSecondPageColourImage = 11;
inline constexpr int kSecondPageMonoImage = 12;

// The record a move command leads to from `current` of `count` records: next, previous, 20 on,
// 20 back (past either end: the first or the last record), the first, the last. Any other
// command keeps `current`.
std::int32_t MovedRecord(ScreenCommand command, std::int32_t current, std::int32_t count);

// A screen the form hands the user over to (conference registrations, financial data): it is
// drawn anew unless it is re-entered after a move, and returns the move it was left with (next,
// previous, 20 on, 20 back), or kNone.
using UserSubScreen = std::function<ScreenCommand(bool reentered)>;
struct UserSubScreens {
  UserSubScreen conferences = ConferenceScreen;  // Alt+M
  UserSubScreen finance = FinanceScreen;         // Alt+F
};
// The screens behind Alt+M and Alt+F; a test puts a screen of its own in their place to act
// while the form waits for one.
UserSubScreens& SubScreens();

enum class FormEnd { kNamePrompt, kMainMenu };
struct FormResult {
  FormEnd end = FormEnd::kNamePrompt;
  Flow flow;  // with kMainMenu: how the program goes on
};

// Main-menu item A: the name prompt, then the form, until the SysOp goes back to the main menu.
Flow EditUsers();

// Shows the current record and runs the form until Esc (or a new user dropped without a name).
// Pre: the user files are open for editing. A current record outside 1 to the record count is
// shown as record 1: the form never shows or writes a record that USERS does not hold.
FormResult RunUserForm();

}  // namespace brmk::brmksm
