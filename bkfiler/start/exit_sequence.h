#pragma once
// The end of the program: a visible cursor on a cleared screen, FRESHEN.BAT when a DIR file or
// a download directory was changed, and the hand-back to brmksm when it started the program.

namespace brmk::bkfiler {

void ExitSequence();

}  // namespace brmk::bkfiler
