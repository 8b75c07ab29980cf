#pragma once
// A failure the program goes on after (a printer that fails, a file that cannot be read or
// written): one line in a box in the middle of the screen, with the error tone, until a key is
// pressed; then the screen and the cursor come back as they were. The line is kept among the
// run's warnings, repeated on standard error at its end.

#include <string_view>

namespace brmk::brmksm {

// Pre: `text` has at most 62 characters.
void ShowFailureBox(std::string_view text);

}  // namespace brmk::brmksm
