/*
 * Asks for a drive letter, looks up its free bytes and shows the result until a key is pressed.
 * The screen is saved before the box is cleared, and that saved area is handed to PressAKey at the
 * end.
 */
#include "bkfiler/fileops/free_space.h"

#include "common/dir_search.h"
#include "common/dos_path.h"
#include "common/errors.h"
#include "common/text.h"
#include "console/console.h"
#include "console/ui/press_a_key.h"
#include "console/ui/saved_area.h"
#include "mkbktext/line_editor.h"

namespace brmk::bkfiler {

namespace {

constexpr std::string_view kQuestion = "Obtain Space Available for which Drive? ";

}  // namespace

void ShowFreeSpace() {
  SavedScreenArea before;
  ClearBox(12, 1, 17, kScreenColumns, 7);
  PrintAt(kQuestion, 13, 10, 0x0E);
  std::string answer = " ";
  int length = 0;
  LineEditorOptions options;
  options.upper_case = true;
  EditLine(answer, length, options, 0x70, 0x4E, 13, 51);
  // The length has to be tested, because after an empty answer the string may still hold its
  // starting blank.
  const char drive = length > 0 ? answer[0] : DriveOf("");
  const std::string drive_text = drive == '\0' ? std::string() : std::string(1, drive);
  // A missing drive letter becomes -1 here, so it shares the "not known" text with a lookup that
  // returns a negative number.
  const std::int64_t free_bytes = drive == '\0' ? -1 : FreeDiskSpace(drive_text + ":");
  const std::string text = free_bytes < 0
                               ? " Space Available on Drive " + drive_text + " is not known (" +
                                     std::string(ErrorTextOf(kInvalidDrive)) + ") "
                               : " Space Available on Drive " + drive_text + " is " +
                                     GroupedNumber(free_bytes) + " bytes ";
  PrintAt(text, 15, 13, 0x0E);
  PressAKey(before);
}

}  // namespace brmk::bkfiler
