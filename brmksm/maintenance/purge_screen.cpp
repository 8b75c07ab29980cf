// Purge Users by Call Date: main-menu item [D]. The purge screen (images 17 and 18), the date
// and the level entered on the form walk's fields, the confirmation, the marking of the users,
// and the pack that removes them (it takes the "Y" typed ahead for its question).

#include <string>

#include "brmksm/bbs/all_nodes_down.h"
#include "brmksm/fields/form.h"
#include "brmksm/maintenance/maintenance_notices.h"
#include "brmksm/maintenance/purge_users.h"
#include "brmksm/menu/operations.h"
#include "brmksm/program/program_state.h"
#include "brmksm_images.h"
#include "common/text.h"
#include "console/console.h"
#include "console/ui/yes_no.h"

namespace brmk::brmksm {

namespace {

constexpr int kPurgeColourImage = 17;
constexpr int kPurgeMonoImage = 18;
constexpr int kNoneTicks = 18;
constexpr int kDateWidth = 6;
constexpr int kLevelWidth = 3;
constexpr int kPurgeHelpContext = 43;

// The two entries, as their fields read and write them.
std::string typed_date;
std::string typed_level;

bool StoreDate(const FormField& /*field*/, const std::string& typed) {
  typed_date = typed;
  return true;
}

bool StoreLevel(const FormField& /*field*/, const std::string& typed) {
  typed_level = typed;
  return true;
}

const FormField kDateField{.spec = {.help_context = kPurgeHelpContext,
                                    .row = 13,
                                    .column = 51,
                                    .kind = FieldKind::kDigits,
                                    .width = kDateWidth},
                           .text = {[] { return typed_date; }, StoreDate}};
const FormField kLevelField{.spec = {.help_context = kPurgeHelpContext,
                                     .row = 15,
                                     .column = 48,
                                     .kind = FieldKind::kDigits,
                                     .width = kLevelWidth},
                            .text = {[] { return typed_level; }, StoreLevel}};

// Edits one entry; the text typed without trailing blanks, or nothing for Esc.
std::optional<std::string> Enter(const FormField& field) {
  const AttributeSet& attributes = Program().attributes;
  const FieldContext context{.editing_attribute = attributes.editor_first,
                             .field_attribute = attributes.field,
                             .mode = FieldMode::kPrompt};
  std::optional<FieldResult> result;
  while (!result) {
    result = EditFormField(field, context);
  }
  if (result->exit == FieldExit::kCommand && result->command == ScreenCommand::kLeave) {
    return std::nullopt;
  }
  return TrimRight(field.text.read());
}

std::string MonthName(std::string_view mm) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int month = IntegerValue(mm);
  return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

// "Purge all users who last called prior to dd Mon yy & whose" / "security level is less
// than n (Y,N)? N"; true for Y.
bool Confirmed(const std::string& date, int level) {
  const bool monochrome = Program().monochrome;
  const int plain = monochrome ? 0x07 : ColourAttribute(0, 3);
  const int shown = monochrome ? 0x0F : ColourAttribute(14, 3);
  std::string text = "Purge all users who last called prior to ";
  PrintAt(text, 17, 11, plain);
  int column = 11 + static_cast<int>(text.size());
  const std::string when =
      date.substr(2, 2) + " " + MonthName(date.substr(0, 2)) + " " + date.substr(4, 2);
  PrintAt(when, 17, column, shown);
  PrintAt(" & whose", 17, column + static_cast<int>(when.size()), plain);
  text = "security level is less than";
  PrintAt(text, 18, 11, plain);
  column = 11 + static_cast<int>(text.size());
  const std::string number = CountText(level) + " ";
  PrintAt(number, 18, column, shown);
  column += static_cast<int>(number.size());
  PrintAt("(Y,N)? ", 18, column, plain);
  const YesNoReply reply = AskYesNo({.question = {.default_yes = false, .strict = true},
                                     .row = 18,
                                     .answer_column = column + 7,
                                     .answer_attribute = monochrome ? 0x0F : ColourAttribute(14, 0),
                                     .cursor_first_scan_line = 10,
                                     .cursor_last_scan_line = 12});
  Locate(std::nullopt, std::nullopt, false);
  if (reply.yes) {
    PrintAt("Yes!", 18, column + 7, monochrome ? 0x70 : ColourAttribute(14, 11));
  }
  return reply.yes;
}

}  // namespace

Flow PurgeUsers() {
  if (!AllNodesDown()) {
    return NodesInUse();
  }
  const bool monochrome = Program().monochrome;
  ShowImage(images::Brmksm(monochrome ? kPurgeMonoImage : kPurgeColourImage), 0);
  typed_date.clear();
  typed_level.clear();
  const std::optional<std::string> date = Enter(kDateField);
  if (!date || date->size() < kDateWidth) {
    return kBackToMenu;
  }
  PrintAt("Enter lowest security level to keep? ", 15, 11,
          monochrome ? 0x07 : ColourAttribute(0, 11));
  const std::optional<std::string> level_text = Enter(kLevelField);
  if (!level_text || level_text->empty()) {
    return kBackToMenu;
  }
  const int level = KeepLevelOfTyped(*level_text);
  if (!Confirmed(*date, level)) {
    return kBackToMenu;
  }
  CloseProgramFiles();
  PrintAt("Purging: ", 19, 25, monochrome ? 0x07 : ColourAttribute(0, 11));
  const PurgeOutcome outcome =
      PurgeUsers(ProgramMaintenanceFiles(), YymmddOfTypedDate(*date), level,
                 [monochrome](std::string_view name) {
                   PrintAt(std::string(name), 19, 34, monochrome ? 0x0F : 0x3E);
                 });
  if (!outcome.end.ok()) {
    return ReportOperationEnd("Purge", outcome.end);
  }
  if (outcome.purged == 0) {
    // Where the names of the purged users would have been, after "Purging: ".
    PrintAt("No Users Purged!", 19, 34, monochrome ? 0x70 : ColourAttribute(14, 3));
    ErrorTone();
    WaitTicks(kNoneTicks);
    return kBackToMenu;
  }
  // The pack's question takes the "Y", and the pack removes the users marked.
  Locate(22, 20);
  StuffKeys("Y");
  return PackUsers(/*confirm=*/true);
}

}  // namespace brmk::brmksm
