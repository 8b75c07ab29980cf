#pragma once
// The small screen routines that every part of the program uses: the status line, centred
// texts and the report of a file error.

#include <string_view>

#include "common/errors.h"

namespace brmk::bkfiler {

// `text` centred on row 15 in the status attribute, the row first cleared in attribute 7.
void ShowStatus(std::string_view text);
// `text` centred in the `width` columns from `column` on `row`.
void PrintCentred(std::string_view text, int row, int attribute, int column = 1, int width = 80);

// A file error: `what` centred at row 10 in yellow, and at row 15 "This error message is
// related to: " and the text of `error` (the text in attribute 143), with the error tune; then
// the "Press a Key" pause, or in the batch sort, where nobody may be there to press one, a
// pause of 18 ticks. The lines are also kept for standard error.
void ShowFileError(std::string_view what, DosError error, bool batch);

}  // namespace brmk::bkfiler
