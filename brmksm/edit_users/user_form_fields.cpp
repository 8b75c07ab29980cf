#include "brmksm/edit_users/user_form_fields.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "brmksm/bbs/all_nodes_down.h"
#include "brmksm/edit_users/edit_users_state.h"
#include "brmksm/fields/date_field.h"
#include "brmksm/program/program_state.h"
#include "common/day_numbers.h"
#include "console/console.h"

namespace brmk::brmksm {
namespace {

using Typed = const std::string&;

// The comments hold 70 characters; the form shows and edits the first 66.
constexpr std::size_t kCommentShownChars = 66;
// Minutes used today outside this range are shown (and edited) as 0, and typed minutes outside
// the wider range are stored as 0.
constexpr int kMinutesShownLow = -100;
constexpr int kMinutesShownHigh = 999;
constexpr int kMinutesStoredLow = -200;
constexpr int kMinutesStoredHigh = 1000;
// Times called are shown as 30000 at most; above 32767 they become 32766, edited again.
constexpr int kTimesCalledShownHigh = 30000;
constexpr int kTimesCalledHigh = 32767;
constexpr int kTimesCalledCut = 32766;
// File counts are stored as 32000 at most.
constexpr double kFileCountHigh = 32000;
// A valid date is written at this column of its row.
constexpr int kDateColumn = 20;

UserFields& User() {
  return Program().user.fields;
}
QxUserFields& Qx() {
  return Program().user.qx;
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string RightAligned(double value, int width) {
  char text[48];
  std::snprintf(text, sizeof text, "%*.0f", width, value);
  return text;
}

std::string YesNo(bool flag) {
  return flag ? "Y" : "N";
}

// --- What the fields store, and the rules after editing ---------------------------------------

bool StoreText(std::string& held, Typed typed) {
  held = typed;
  return true;
}

// A changed name (leading and trailing blanks aside) marks the index files for a rebuild; with
// `needs_nodes_down`, only while every node is down: otherwise the old name stays and the field is
// edited again.
bool StoreName(Typed typed, bool needs_nodes_down) {
  std::string& name = User().name;
  if (Trim(typed) != Trim(name)) {
    if (needs_nodes_down && !AllNodesDown()) {
      return false;
    }
    Program().name_changed = true;
  }
  name = typed;
  return true;
}

// The date fields: a valid date becomes the text (and is written at column 20, and as yymmdd
// when the field has a stored form); an invalid one empties the text, leaves the stored form as
// it was and the typed text on the screen.
bool StoreDate(const FormField& field, Typed typed, std::string& date, std::string* yymmdd) {
  date = CheckDateText(typed);
  if (date.empty()) {
    return true;
  }
  PrintAt(date, field.spec.row, kDateColumn, Program().attributes.field);
  if (yymmdd != nullptr) {
    *yymmdd = TextToYymmdd(date);
  }
  return true;
}

// The Y/N flags: "Y" sets the flag, anything else clears it; the field shows "Y" or "N".
bool StoreFlag(const FormField& field, Typed typed, bool& flag) {
  flag = typed == "Y";
  PrintAt(YesNo(flag), field.spec.row, field.spec.column, Program().attributes.field);
  return true;
}

// The comments: characters beyond the shown part stay as they were unless the shown part was
// changed.
bool StoreComment(Typed typed, std::string& comment) {
  if (typed != comment.substr(0, kCommentShownChars)) {
    comment = typed;
  }
  return true;
}

// "Y" deletes (security level 0, shown at once); anything else is stored as "N".
bool StoreDeleted(const FormField& field, Typed typed);

// A new security level adds the automatic registrations it reaches, then is stored, and only
// then checked: outside 0-255 the field is edited again.
bool StoreSecurityLevel(const FormField& /*field*/, double typed) {
  const int level = static_cast<int>(typed);
  UserFields& user = User();
  if (level != user.security_level) {
    ApplyAutomaticRegistrations(Program().user_files, level, Program().user);
    user.security_level = level;
  }
  return level >= 0 && level <= 255;
}

bool StoreTimesCalled(const FormField& /*field*/, double typed) {
  if (typed > kTimesCalledHigh) {
    User().times_called = kTimesCalledCut;
    return false;
  }
  User().times_called = static_cast<int>(typed);
  return true;
}

bool StoreFileCount(int& count, double typed) {
  count = static_cast<int>(std::min(typed, kFileCountHigh));
  return true;
}

bool StoreWhole(int& held, double typed) {
  held = static_cast<int>(typed);
  return true;
}

bool StoreBytes(double& held, double typed) {
  held = typed;
  return true;
}

// --- The tables ------------------------------------------------------------------------------

constexpr FieldKind kText = FieldKind::kText;
constexpr FieldKind kUpper = FieldKind::kUpperText;
constexpr FieldKind kNumber = FieldKind::kNumber;

// The first page in cursor order. Each field: {help context, row, column, editor, width}, then
// how a text field's value is read and written back, or a number field's, and what it shows
// when that is not the value read.
constexpr FormField kFirstPage[] = {
    {{1, 5, 20, kUpper, 25},
     {[] { return User().name; }, [](const FormField&, Typed t) { return StoreName(t, true); }}},
    {{2, 6, 20, kUpper, 24},
     {[] { return User().city_state; },
      [](const FormField&, Typed t) { return StoreText(User().city_state, t); }}},
    {{3, 7, 20, kUpper, 12},
     {[] { return User().password; },
      [](const FormField&, Typed t) { return StoreText(User().password, t); }}},
    {{4, 8, 20, kText, 13},
     {[] { return User().data_phone; },
      [](const FormField&, Typed t) { return StoreText(User().data_phone, t); }}},
    {{5, 9, 20, kText, 13},
     {[] { return User().voice_phone; },
      [](const FormField&, Typed t) { return StoreText(User().voice_phone, t); }}},
    {{6, 10, 20, kNumber, 3},
     {},
     {[]() -> double { return User().security_level; }, StoreSecurityLevel}},
    {{8, 11, 20, kUpper, 1}, {[] { return User().deleted; }, StoreDeleted}},
    {{17, 12, 20, kUpper, 8},
     {[] { return User().expiration; },
      [](const FormField& f, Typed t) {
        return StoreDate(f, t, User().expiration, &User().expiration_yymmdd);
      }}},
    {{9, 13, 20, kText, 8},
     {[] { return User().last_called; },
      [](const FormField& f, Typed t) {
        return StoreDate(f, t, User().last_called, &User().last_called_yymmdd);
      }}},
    {{7, 14, 20, kNumber, 3},
     {},
     {[]() -> double {
        const int minutes = User().minutes_today;
        return minutes < kMinutesShownLow || minutes > kMinutesShownHigh ? 0 : minutes;
      },
      [](const FormField&, double t) {
        const bool wild = t < kMinutesStoredLow || t > kMinutesStoredHigh;
        return StoreWhole(User().minutes_today, wild ? 0 : t);
      }}},
    {{15, 15, 20, kNumber, 2},
     {},
     {[]() -> double { return User().screen_lines; },
      [](const FormField&, double t) { return StoreWhole(User().screen_lines, t); }}},
    {{14, 6, 67, kNumber, 5},
     {},
     {[]() -> double { return User().times_called; }, StoreTimesCalled},
     [] { return RightAligned(std::min(User().times_called, kTimesCalledShownHigh), 5); }},
    {{16, 7, 67, kUpper, 1},
     {[] { return User().protocol; },
      [](const FormField&, Typed t) { return StoreText(User().protocol, t); }}},
    {{25, 8, 67, kNumber, 4},
     {},
     {[]() -> double { return User().files_downloaded_today; },
      [](const FormField&, double t) { return StoreFileCount(User().files_downloaded_today, t); }}},
    {{10, 9, 67, kNumber, 5},
     {},
     {[]() -> double { return User().files_uploaded; },
      [](const FormField&, double t) { return StoreFileCount(User().files_uploaded, t); }}},
    {{11, 10, 67, kNumber, 5},
     {},
     {[]() -> double { return User().files_downloaded; },
      [](const FormField&, double t) { return StoreFileCount(User().files_downloaded, t); }}},
    {{21, 11, 67, kNumber, 9},
     {},
     {[] { return User().bytes_downloaded_today; },
      [](const FormField&, double t) { return StoreBytes(User().bytes_downloaded_today, t); }}},
    {{12, 12, 67, kNumber, 9},
     {},
     {[] { return User().total_bytes_uploaded; },
      [](const FormField&, double t) { return StoreBytes(User().total_bytes_uploaded, t); }}},
    {{13, 13, 67, kNumber, 9},
     {},
     {[] { return User().total_bytes_downloaded; },
      [](const FormField&, double t) { return StoreBytes(User().total_bytes_downloaded, t); }}},
    {{19, 14, 69, kUpper, 1},
     {[] { return YesNo(User().private_files_ok); },
      [](const FormField& f, Typed t) { return StoreFlag(f, t, User().private_files_ok); }}},
    {{20, 15, 69, kUpper, 1},
     {[] { return YesNo(User().private_files_available); },
      [](const FormField& f, Typed t) { return StoreFlag(f, t, User().private_files_available); }}},
};
static_assert(std::size(kFirstPage) == kFirstPageFieldCount);

// The Access field, shown again when Deleted makes the level 0.
constexpr const FormField& kAccessField = kFirstPage[5];

// The second page in cursor order.
constexpr FormField kSecondPage[] = {
    {{1, 5, 20, kUpper, 25},
     {[] { return User().name; }, [](const FormField&, Typed t) { return StoreName(t, false); }}},
    {{34, 6, 20, kUpper, 25},
     {[] { return User().alias; },
      [](const FormField&, Typed t) { return StoreText(User().alias, t); }}},
    {{28, 7, 20, kUpper, 40},
     {[] { return Qx().street1; },
      [](const FormField&, Typed t) { return StoreText(Qx().street1, t); }}},
    {{29, 8, 20, kUpper, 40},
     {[] { return Qx().street2; },
      [](const FormField&, Typed t) { return StoreText(Qx().street2, t); }}},
    {{30, 9, 20, kUpper, 25},
     {[] { return Qx().city; }, [](const FormField&, Typed t) { return StoreText(Qx().city, t); }}},
    {{32, 10, 20, kUpper, 10},
     {[] { return Qx().postal_code; },
      [](const FormField&, Typed t) { return StoreText(Qx().postal_code, t); }}},
    {{37, 11, 20, kNumber, 9},
     {},
     {[]() -> double { return User().messages_left; },
      [](const FormField&, double t) {
        User().messages_left = static_cast<std::int32_t>(t);
        return true;
      }},
     [] { return std::to_string(User().messages_left); }},
    {{35, 12, 20, kUpper, 8},
     {[] { return User().date_of_birth; },
      [](const FormField& f, Typed t) { return StoreDate(f, t, User().date_of_birth, nullptr); }}},
    {{36, 13, 20, kUpper, 1},
     {[] { return Qx().sex; }, [](const FormField&, Typed t) { return StoreText(Qx().sex, t); }}},
    {{40, 14, 10, kText, 66},
     {[] { return Qx().user_comment.substr(0, kCommentShownChars); },
      [](const FormField&, Typed t) { return StoreComment(t, Qx().user_comment); }}},
    {{41, 15, 10, kText, 66},
     {[] { return Qx().sysop_comment.substr(0, kCommentShownChars); },
      [](const FormField&, Typed t) { return StoreComment(t, Qx().sysop_comment); }}},
    {{31, 9, 60, kUpper, 15},
     {[] { return Qx().state; },
      [](const FormField&, Typed t) { return StoreText(Qx().state, t); }}},
    {{33, 10, 60, kUpper, 15},
     {[] { return Qx().country; },
      [](const FormField&, Typed t) { return StoreText(Qx().country, t); }}},
    {{38, 11, 60, kUpper, 1},
     {[] { return Qx().clear_screen; },
      [](const FormField&, Typed t) { return StoreText(Qx().clear_screen, t); }}},
    {{39, 12, 60, kUpper, 1},
     {[] { return Qx().scroll_header; },
      [](const FormField&, Typed t) { return StoreText(Qx().scroll_header, t); }}},
    {{42, 13, 60, kUpper, 1},
     {[] { return Qx().highlight; },
      [](const FormField&, Typed t) { return StoreText(Qx().highlight, t); }}},
    {{49, 13, 74, kUpper, 1},
     {[] { return YesNo(User().stealth); },
      [](const FormField& f, Typed t) { return StoreFlag(f, t, User().stealth); }}},
};
static_assert(std::size(kSecondPage) == kSecondPageFieldCount);

// In colour every field shows in the field attribute; in monochrome texts are bright and
// numbers normal.
void ShowField(const FormField& field) {
  const ProgramState& state = Program();
  int attribute = state.attributes.field;
  if (state.monochrome) {
    attribute = field.spec.kind == FieldKind::kNumber ? 0x07 : 0x0F;
  }
  PrintAt(ShownText(field), field.spec.row, field.spec.column, attribute);
}

bool StoreDeleted(const FormField& field, Typed typed) {
  UserFields& user = User();
  if (typed == "Y") {
    user.deleted = typed;
    user.security_level = 0;
    ShowField(kAccessField);
  } else {
    user.deleted.assign(1, 'N');
  }
  PrintAt(user.deleted, field.spec.row, field.spec.column, Program().attributes.field);
  return true;
}

}  // namespace

std::span<const FormField> PageFields(bool second_page) {
  if (second_page) {
    return kSecondPage;
  }
  return kFirstPage;
}

FieldContext FormFieldContext() {
  const ProgramState& state = Program();
  FieldContext context;
  context.editing_attribute = state.attributes.editor_first;
  context.field_attribute = state.attributes.field;
  context.current_record = state.current_record;
  context.record_count = state.user_files.record_count;
  context.blank_control_codes = UserForm().second_page;
  return context;
}

void ShowFirstPageFields() {
  for (const FormField& field : kFirstPage) {
    ShowField(field);
  }
  ShowRecordLine();
}

void ShowSecondPageFields() {
  for (const FormField& field : kSecondPage) {
    ShowField(field);
  }
}

std::string RecordLineText() {
  const ProgramState& state = Program();
  char line[32];
  std::snprintf(line, sizeof line, "%5d of %5d", static_cast<int>(state.current_record),
                static_cast<int>(state.user_files.record_count));
  return line;
}

void ShowRecordLine() {
  const ProgramState& state = Program();
  PrintAt(RecordLineText(), 5, 62, state.monochrome ? 0x07 : state.attributes.field);
}

}  // namespace brmk::brmksm
