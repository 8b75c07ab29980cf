#pragma once
// The part that items C and D share once the text is known: the scanning screen and the walk
// over every DIR file of the SIG's DIR.LST files, each scanned once.

#include <string_view>

#include "bkfiler/locate/dir_text_scan.h"
#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

// Frames the screen with " Scanning DIR Files for `<text>' " on row 2 and prints, in the window
// of rows 4 to 23, "Scanning: <DIR file>" (light green) or "Skipping Duplicate DIR File:
// <DIR file>" (light red) for each DIR file and the lines that the scan finds, pausing every 19
// lines; Esc at a pause ends the search. Then "Press a Key", and `before`, the screen as it
// was before the item, is put back. `upper_text` is the search text in upper case.
void ScanSigDirFiles(std::string_view upper_text, ScanFor what, SavedScreenArea& before);

}  // namespace brmk::bkfiler
