/*
 * Runs the form that sets the record range, layout and printer port, then starts the listing. Each
 * table entry pairs a getter with a store function, and both work directly on the settings the
 * print routine reads, so nothing has to be copied over when the form ends. Those settings and the
 * refusal flag outlive a visit to the screen, which is why PrintScreen resets both before the
 * first edit. Its loop then walks the table by the exit each edit reports.
 */
#include "brmksm/print/print_screen.h"

#include <cstdio>
#include <iterator>
#include <optional>
#include <string>

#include "brmksm/fields/form.h"
#include "brmksm/print/print_user_records.h"
#include "brmksm/program/program_state.h"
#include "brmksm_images.h"
#include "console/console.h"

namespace brmk::brmksm {
namespace {

// Set when the last record typed is outside the range: the screen ends at once.
bool& EndRefused() {
  static bool refused = false;
  return refused;
}

PrintSettings& Settings() {
  return PrintSettingsNow();
}

std::int32_t RecordCount() {
  return Program().user_files.record_count;
}

int ValueAttribute() {
  return Program().monochrome ? 0x0F : 0x71;
}

// The width only pads: 7 in width 5 gives four blanks and "7", while a longer number is not cut.
std::string RightAligned(std::int32_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*d", width, static_cast<int>(value));
  return text;
}

// The number is checked against the record count, not the last record, so a start of 30 with an
// end of 20 is stored here and refused when PrintScreen gets the print command.
bool StoreStart(const FormField& field, double typed) {
  auto record = static_cast<std::int32_t>(typed);
  // With 200 records, 0 and 201 become 1. The corrected number is drawn again because the typed
  // one is still on the screen.
  if (record < 1 || record > RecordCount()) {
    record = 1;
    PrintAt(RightAligned(record, field.spec.width), field.spec.row, field.spec.column,
            ValueAttribute());
  }
  Settings().start_record = record;
  return true;
}

bool StoreEnd(const FormField& /*field*/, double typed) {
  const auto record = static_cast<std::int32_t>(typed);
  // With a start of 10 and 200 records, 9 and 201 are refused. The refusal travels by the flag,
  // not by the return value, and the old last record stays.
  if (record < Settings().start_record || record > RecordCount()) {
    EndRefused() = true;
    return true;
  }
  Settings().end_record = record;
  return true;
}

bool StoreOption(const FormField& field, const std::string& typed) {
  const char option = typed.empty() ? ' ' : typed[0];
  if (option >= 'A' && option <= 'C') {
    Settings().option = option;
    return true;
  }
  // An empty field arrives here too, as a blank. Setting and screen both get "A" before the false,
  // so they agree when the field is edited again.
  Settings().option = 'A';
  PrintAt("A", field.spec.row, field.spec.column, ValueAttribute());
  return false;
}

bool StorePort(const FormField& /*field*/, const std::string& typed) {
  // Empty text or a character that is not a digit gives port 0; "3" gives 3.
  Settings().port = typed.empty() || typed[0] < '0' || typed[0] > '9' ? 0 : typed[0] - '0';
  return true;
}

// The settings in cursor order; after the port comes the first record again.
constexpr FormField kPrintFields[] = {
    {{kPrintHelp, 9, 28, FieldKind::kNumber, 5},
     {},
     {[]() -> double { return Settings().start_record; }, StoreStart}},
    {{kPrintHelp, 10, 28, FieldKind::kNumber, 5},
     {},
     {[]() -> double { return Settings().end_record; }, StoreEnd}},
    {{kPrintHelp, 16, 34, FieldKind::kUpperText, 1},
     {[] { return std::string(1, Settings().option); }, StoreOption}},
    {{kPrintHelp, 17, 34, FieldKind::kDigits, 1},
     {[] { return std::to_string(Settings().port); }, StorePort}},
};
constexpr int kFieldCount = static_cast<int>(std::size(kPrintFields));

FieldContext PrintFieldContext() {
  const ProgramState& state = Program();
  FieldContext context;
  context.editing_attribute = state.attributes.editor_first;
  context.field_attribute = state.attributes.field;
  return context;
}

}  // namespace

Flow PrintScreen() {
  const ProgramState& state = Program();
  SetColor(7, 0);
  Cls();
  ShowImage(images::Brmksm(state.monochrome ? kPrintMonoImage : kPrintColourImage), 0);
  Settings() = {1, RecordCount(), 'A', 1};
  EndRefused() = false;
  // These positions repeat the field table and must change with it. Column 32 is the last of the
  // five columns from 28, where a right-aligned 1 stands.
  PrintAt("1", 9, 32, ValueAttribute());
  PrintAt("1", 17, 34, ValueAttribute());
  PrintAt(RightAligned(RecordCount(), 5), 10, 28, ValueAttribute());
  PrintAt("A", 16, 34, ValueAttribute());

  const FieldContext context = PrintFieldContext();
  int field = 0;
  for (;;) {
    const std::optional<FieldResult> result =
        EditFormField(kPrintFields[static_cast<std::size_t>(field)], context);
    // Tested before the result, since a refused last record must end the screen whatever the edit
    // returned.
    if (EndRefused()) {
      ErrorTone();
      return kBackToMenu;
    }
    if (!result) {
      continue;
    }
    switch (result->exit) {
      case FieldExit::kNext:
        field = (field + 1) % kFieldCount;
        break;
      case FieldExit::kPrevious:
        // Adding the count first keeps the remainder from going negative: from field 0, (0 + 4 -
        // 1) % 4 is 3.
        field = (field + kFieldCount - 1) % kFieldCount;
        break;
      case FieldExit::kCommand:
        if (result->command != ScreenCommand::kNextRecord) {
          return kBackToMenu;
        }
        // A first record set after the last one prints nothing.
        if (Settings().start_record > Settings().end_record) {
          ErrorTone();
          return kBackToMenu;
        }
        return PrintUserRecords(PrintMode::kListing);
    }
  }
}

}  // namespace brmk::brmksm
