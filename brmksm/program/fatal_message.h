#pragma once
// The messages with which the program ends when it cannot run or cannot go on. Each one is also
// the closing message, repeated on standard error once the terminal is back.

#include <string>
#include <string_view>
#include <vector>

#include "brmksm/records/user_file_set.h"
#include "common/program_flow.h"

namespace brmk::brmksm {

// Makes `lines` the message the program ends with, after the warnings the run gave.
void SetEndingMessage(const std::vector<std::string>& lines);

// Shows the message (the screen cleared, the error tone, the lines at row 10 in colour 10 on
// 0, then colour 7 on 0 and an empty line) and returns the flow that ends the program with a
// failure status. The message is repeated on standard error at the end; when it is about a path
// that could not be found, `missing_path` names it and one more line there says which host path
// was tried and what drive mapping was in force.
Flow EndWithMessage(const std::vector<std::string>& lines, std::string_view missing_path = {});

inline constexpr std::string_view kUsersReadFailure = "Unable to read USERS file!   Aborting...";
inline constexpr std::string_view kUsersWriteFailure = "Unable to access USERS file!   Aborting...";
inline constexpr std::string_view kQxUsersFailure =
    "Unable to access QXUSERS.INF file!   Aborting...";
inline constexpr int kUserFileFailureWaitTicks = 36;

std::string_view UserFileFailureMessage(UserFileFailure failure);

// What the user files are told to do when one of them stays inaccessible: the error tone, the
// screen cleared in colour 7 on 0, the file's message at row 12, column 1, followed by an empty
// line, and a 36-tick wait. The operation that failed then returns its error, and the program
// ends with kEndAfterFailure.
void ShowUserFileFailure(UserFileFailure failure);

// How the program ends after ShowUserFileFailure.
inline constexpr Flow kEndAfterFailure{Next::kEnd, 1};

}  // namespace brmk::brmksm
