#pragma once
// PrintUserRecords: users printed on the printer port of the print settings, a range of records
// in the layout chosen (from the print screen) or the user shown in Edit Users in layout B
// (Alt+P). A printer that cannot be opened or fails is told on the screen; nothing is said to
// be printed that was not.

#include <cstdint>

#include "common/program_flow.h"

namespace brmk::brmksm {

// The settings of the print screen, kept while the program runs.
struct PrintSettings {
  std::int32_t start_record = 1;
  std::int32_t end_record = 1;
  char option = 'A';  // the layout
  int port = 1;       // the printer is "LPT" and this number
};

PrintSettings& PrintSettingsNow();

enum class PrintMode {
  kListing,     // the records from the start to the end record, with page headers
  kSingleUser,  // the current user in memory, in layout B, without a header
};

// Prints as the settings say. In listing mode each record is read from USERS (not its
// conference data), its number shown at row 9, column 66, and the keyboard polled once after
// it: Esc stops the listing after that record, and the trailer follows. A printer that cannot be
// opened, a write that fails and a printer (or printer command) that reports a failure when it
// is closed sound the error tone and are told in a box until a key is pressed. Returns the flow
// the program goes on with: back to the menu, or its end when USERS stayed inaccessible.
Flow PrintUserRecords(PrintMode mode);

// Alt+P in Edit Users: the user shown, in layout B.
void PrintShownUser();

}  // namespace brmk::brmksm
