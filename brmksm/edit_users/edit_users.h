#pragma once
// Edit Users: the two-page form that shows one user of USERS with its QXUSERS.INF record, saves
// it before every move, adds and deletes users and starts the searches.

#include <cstdint>

#include "brmksm/fields/screen_command.h"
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

enum class FormEnd { kNamePrompt, kMainMenu };
struct FormResult {
  FormEnd end = FormEnd::kNamePrompt;
  Flow flow;  // with kMainMenu: how the program goes on
};

// Main-menu item A: the name prompt, then the form, until the SysOp goes back to the main menu.
Flow EditUsers();

// Shows the current record and runs the form until Esc (or a new user dropped without a name).
// Pre: the user files are open for editing and the current record is 1 to the record count.
FormResult RunUserForm();

}  // namespace brmk::brmksm
