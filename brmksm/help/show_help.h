#pragma once
// The help viewer: the page of a help context from the help files, in a frame over the whole
// screen, until Esc.

namespace brmk::brmksm {

// Shows the page of `help_context` (record `help_context` of BRMKSM.ndx: its first record in
// BRMKSM.hlp and its record count, the title first), waits for Esc (other keys are ignored) and
// puts the screen and the cursor back exactly as they were. A context without a page (no index
// record, a count of 0 or 1, records the text file does not hold) shows the frame and at most
// the title.
void ShowHelp(int help_context);

}  // namespace brmk::brmksm
