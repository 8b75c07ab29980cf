#include "brmksm/finance/finance_screen.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "brmksm/edit_users/user_form_fields.h"
#include "brmksm/fields/form.h"
#include "brmksm/fields/number_field_editor.h"
#include "brmksm/finance/account.h"
#include "brmksm/finance/confirm_change.h"
#include "brmksm/finance/pictures.h"
#include "brmksm/program/program_state.h"
#include "brmksm_images.h"
#include "common/clock.h"
#include "common/day_numbers.h"
#include "console/console.h"
#include "console/ui/saved_area.h"

namespace brmk::brmksm {
namespace {

// The values: money in rows 10-15 from column 26, time in rows 11-15 from column 66.
constexpr ScreenRect kMoneyValues{10, 26, 15, 38};
constexpr ScreenRect kTimeValues{10, 66, 15, 76};
constexpr int kMoneyColumn = 27;
constexpr int kTimeColumn = 66;
constexpr double kHighestCostPerHour = 100;

struct FinanceState {
  Account account;  // the working copies
  // The money values as they stood before the field being edited, put back when it is left
  // unchanged (its editor writes over them).
  std::vector<std::uint8_t> money_values;
};

FinanceState& Finance() {
  static FinanceState state;
  return state;
}

Account& Working() {
  return Finance().account;
}

void ClearArea(const ScreenRect& area, int attribute) {
  ClearBox(area.row1, area.column1, area.row2, area.column2, attribute);
}

// The name and record line, and every value from the working copies.
void DrawValues() {
  const ProgramState& state = Program();
  const int attribute = state.attributes.field;
  const Account& account = Working();
  ClearArea(kMoneyValues, attribute);
  ClearArea(kTimeValues, attribute);
  PrintAt(state.user.fields.name, 5, 21, state.monochrome ? 0x0F : 0x71);
  PrintAt(RecordLineText(), 5, 63, attribute);
  PrintAt(FormatPicture(account.total_received, kMoneyPicture), 12, kMoneyColumn, attribute);
  PrintAt(FormatPicture(account.cost_per_hour, kCostPicture), 13, kMoneyColumn, attribute);
  PrintAt(FormatPicture(account.money_used, kMoneyPicture), 14, kMoneyColumn, attribute);
  PrintAt(FormatPicture(Balance(account), kMoneyPicture), 15, kMoneyColumn, attribute);
  PrintAt(FormatPicture(account.hours_used, kHoursUsedPicture), 11, kTimeColumn, attribute);
  PrintAt(FormatPicture(HoursAvailable(account), kHoursPicture), 12, kTimeColumn, attribute);
  PrintAt(FormatPicture(DaysBeforeExpired(account), kHoursPicture), 14, kTimeColumn, attribute);
  PrintAt(PaymentDateText(account.last_payment), 15, kTimeColumn, attribute);
}

void SaveMoneyValues(const FormField& /*field*/) {
  Finance().money_values =
      SaveRect(kMoneyValues.row1, kMoneyValues.column1, kMoneyValues.row2, kMoneyValues.column2);
}

// A field left unchanged: the values come back as they stood.
bool Unchanged() {
  RestoreRect(kMoneyValues.row1, kMoneyValues.column1, kMoneyValues.row2, kMoneyValues.column2,
              Finance().money_values);
  return true;
}

// Equal as the fields show them, to the cent.
bool SameCents(double typed, float held) {
  return std::llround(typed * 100) == std::llround(static_cast<double>(held) * 100);
}

// A stored value that its field cannot hold (from a damaged record: too wide, or no number at
// all) leaves the editor at once, untouched, and stays as it is: refusing it would edit the
// field again and again without reading a key.
bool PassedOver(const FormField& field, double typed) {
  return NumberFieldText(typed, field.spec.width, field.spec.decimals).empty();
}

int Today() {
  const LocalDateTime now = CurrentDateTime();
  return DayNumberOfDate(now.year, now.month, now.day);
}

// A change asked for: the values are drawn again whatever the answer, so that a field edited
// again starts from the screen as it stands.
bool Confirmed() {
  const bool yes = ConfirmChange();
  if (!yes) {
    DrawValues();
  }
  return yes;
}

// --- The fields and their rules --------------------------------------------------------------

// A payment: booked on Y (today becomes the last payment), else the field is edited again.
bool BookPayment(const FormField& /*field*/, double amount) {
  if (amount == 0) {
    return Unchanged();
  }
  if (!Confirmed()) {
    return false;
  }
  Working().total_received += static_cast<float>(amount);
  Working().last_payment = Today();
  DrawValues();
  return true;
}

// A debit: booked on Y, else the field is edited again.
bool BookDebit(const FormField& /*field*/, double amount) {
  if (amount == 0) {
    return Unchanged();
  }
  if (!Confirmed()) {
    return false;
  }
  Working().money_used += static_cast<float>(amount);
  DrawValues();
  return true;
}

// A total corrected: taken on Y, else the old total comes back and the field is edited again.
bool CorrectTotal(const FormField& field, double typed, float& total) {
  if (PassedOver(field, typed) || SameCents(typed, total)) {
    return Unchanged();
  }
  if (!Confirmed()) {
    return false;
  }
  total = static_cast<float>(typed);
  DrawValues();
  return true;
}

// A cost above 100 is refused; a new cost is taken on Y, and any other answer keeps the old one.
bool CorrectCost(const FormField& field, double typed) {
  if (PassedOver(field, typed)) {
    return Unchanged();
  }
  if (typed > kHighestCostPerHour) {
    ErrorTone();
    DrawValues();
    return false;
  }
  if (SameCents(typed, Working().cost_per_hour)) {
    return Unchanged();
  }
  if (Confirmed()) {
    Working().cost_per_hour = static_cast<float>(typed);
    DrawValues();
  }
  return true;
}

constexpr FieldKind kNumber = FieldKind::kNumber;

// In cursor order: {help context, row, column, editor, integer digits, decimals}, how the value
// is read and written back, and the save of the values before the field.
constexpr FormField kFinanceFields[] = {
    {{26, 10, 27, kNumber, 5, 2}, {}, {[] { return 0.0; }, BookPayment}, nullptr, SaveMoneyValues},
    {{46, 11, 27, kNumber, 5, 2}, {}, {[] { return 0.0; }, BookDebit}, nullptr, SaveMoneyValues},
    {{47, 12, 28, kNumber, 6, 2},
     {},
     {[]() -> double { return Working().total_received; },
      [](const FormField& field, double typed) {
        return CorrectTotal(field, typed, Working().total_received);
      }},
     nullptr,
     SaveMoneyValues},
    {{27, 13, 27, kNumber, 3, 2},
     {},
     {[]() -> double { return Working().cost_per_hour; }, CorrectCost},
     nullptr,
     SaveMoneyValues},
    {{48, 14, 28, kNumber, 6, 2},
     {},
     {[]() -> double { return Working().money_used; },
      [](const FormField& field, double typed) {
        return CorrectTotal(field, typed, Working().money_used);
      }},
     nullptr,
     SaveMoneyValues},
};
static_assert(std::size(kFinanceFields) == 5);

FieldContext FinanceFieldContext() {
  const ProgramState& state = Program();
  FieldContext context;
  context.editing_attribute = state.attributes.editor_first;
  context.field_attribute = state.attributes.field;
  return context;
}

// The move a command asks for; kNone for Esc and the commands of other screens.
ScreenCommand MoveOf(ScreenCommand command) {
  switch (command) {
    case ScreenCommand::kNextRecord:
    case ScreenCommand::kPreviousRecord:
    case ScreenCommand::kForward20:
    case ScreenCommand::kBack20:
      return command;
    default:
      return ScreenCommand::kNone;
  }
}

}  // namespace

std::span<const FormField> FinanceFields() {
  return kFinanceFields;
}

ScreenCommand FinanceScreen(bool reentered) {
  ProgramState& state = Program();
  if (!reentered) {
    SetColor(7, 0);
    Cls();
    ShowImage(images::Brmksm(state.monochrome ? kFinanceMonoImage : kFinanceColourImage), 0);
  }
  Working() = AccountOf(state.user.qx);
  DrawValues();
  FlushKeys();
  for (;;) {
    const WalkEnd walked = WalkForm(FinanceFields(), 0, FinanceFieldContext());
    if (walked.result.command == ScreenCommand::kRestoreAll) {
      Working() = AccountOf(state.user.qx);
      DrawValues();
      continue;
    }
    StoreAccount(Working(), state.user.qx);
    return MoveOf(walked.result.command);
  }
}

}  // namespace brmk::brmksm
