#pragma once
// F5: the free space of a drive.

namespace brmk::bkfiler {

// Asks "Obtain Space Available for which Drive? " (an empty answer means the current drive)
// and shows the bytes free on it, then "Press a Key"; the screen comes back.
void ShowFreeSpace();

}  // namespace brmk::bkfiler
