#pragma once
// The boxed notices of the file operations: shown for 24 clock ticks with the error tune over a
// saved part of the screen, keys typed meanwhile thrown away.

#include <string_view>

namespace brmk::bkfiler {

// " File Not Located in Default Path ": the entry's file is in neither its DIR's download path
// nor the conference's DLPATH.LST directories.
void ShowFileNotLocated();
// " No FILE_ID.DIZ Present ".
void ShowNoFileIdDiz();
// A one-line notice of the same kind on the status line (row 15), for what the operations
// cannot do (a missing outside program, an archive that cannot be read).
void ShowOperationNotice(std::string_view text);

}  // namespace brmk::bkfiler
