#pragma once
// Alt-J: the command interpreter (COMSPEC, else SHELL, else /bin/sh) on the terminal handed
// over; the program waits for it and takes the terminal, its screen and the cursor back. The
// program stays in memory meanwhile, so nothing is swapped out.

namespace brmk::bkfiler {

void RunDosShell();

}  // namespace brmk::bkfiler
