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
#include "common/text.h"
#include "console/console.h"

namespace brmk::brmksm {
namespace {

enum class Field {
  kName,
  kCityState,
  kPassword,
  kDataPhone,
  kVoicePhone,
  kAccess,
  kDeleted,
  kExpireDate,
  kLastCalled,
  kMinutesToday,
  kScreenLines,
  kTimesCalled,
  kProtocol,
  kFilesToday,
  kFilesUploaded,
  kFilesDownloaded,
  kBytesToday,
  kBytesUploaded,
  kBytesDownloaded,
  kPrivateFilesOk,
  kPrivateFilesAvailable,
  kAlias,
  kStreet1,
  kStreet2,
  kCity,
  kPostalCode,
  kMessagesLeft,
  kBirthDate,
  kSex,
  kUserComment,
  kSysopComment,
  kState,
  kCountry,
  kClearScreen,
  kScrollHeader,
  kHighlight,
  kStealth,
};

enum class Editor { kText, kUpperText, kNumber };

struct FieldSpec {
  Field field;
  int help_context;
  int row, column;
  Editor editor;
  int width;  // characters of a text field, integer digits of a number field
};

// The first page in cursor order.
constexpr FieldSpec kFirstPage[] = {
    {Field::kName, 1, 5, 20, Editor::kUpperText, 25},
    {Field::kCityState, 2, 6, 20, Editor::kUpperText, 24},
    {Field::kPassword, 3, 7, 20, Editor::kUpperText, 12},
    {Field::kDataPhone, 4, 8, 20, Editor::kText, 13},
    {Field::kVoicePhone, 5, 9, 20, Editor::kText, 13},
    {Field::kAccess, 6, 10, 20, Editor::kNumber, 3},
    {Field::kDeleted, 8, 11, 20, Editor::kUpperText, 1},
    {Field::kExpireDate, 17, 12, 20, Editor::kUpperText, 8},
    {Field::kLastCalled, 9, 13, 20, Editor::kText, 8},
    {Field::kMinutesToday, 7, 14, 20, Editor::kNumber, 3},
    {Field::kScreenLines, 15, 15, 20, Editor::kNumber, 2},
    {Field::kTimesCalled, 14, 6, 67, Editor::kNumber, 5},
    {Field::kProtocol, 16, 7, 67, Editor::kUpperText, 1},
    {Field::kFilesToday, 25, 8, 67, Editor::kNumber, 4},
    {Field::kFilesUploaded, 10, 9, 67, Editor::kNumber, 5},
    {Field::kFilesDownloaded, 11, 10, 67, Editor::kNumber, 5},
    {Field::kBytesToday, 21, 11, 67, Editor::kNumber, 9},
    {Field::kBytesUploaded, 12, 12, 67, Editor::kNumber, 9},
    {Field::kBytesDownloaded, 13, 13, 67, Editor::kNumber, 9},
    {Field::kPrivateFilesOk, 19, 14, 69, Editor::kUpperText, 1},
    {Field::kPrivateFilesAvailable, 20, 15, 69, Editor::kUpperText, 1},
};
static_assert(std::size(kFirstPage) == kFirstPageFieldCount);

// The second page in cursor order.
constexpr FieldSpec kSecondPage[] = {
    {Field::kName, 1, 5, 20, Editor::kUpperText, 25},
    {Field::kAlias, 34, 6, 20, Editor::kUpperText, 25},
    {Field::kStreet1, 28, 7, 20, Editor::kUpperText, 40},
    {Field::kStreet2, 29, 8, 20, Editor::kUpperText, 40},
    {Field::kCity, 30, 9, 20, Editor::kUpperText, 25},
    {Field::kPostalCode, 32, 10, 20, Editor::kUpperText, 10},
    {Field::kMessagesLeft, 37, 11, 20, Editor::kNumber, 9},
    {Field::kBirthDate, 35, 12, 20, Editor::kUpperText, 8},
    {Field::kSex, 36, 13, 20, Editor::kUpperText, 1},
    {Field::kUserComment, 40, 14, 10, Editor::kText, 66},
    {Field::kSysopComment, 41, 15, 10, Editor::kText, 66},
    {Field::kState, 31, 9, 60, Editor::kUpperText, 15},
    {Field::kCountry, 33, 10, 60, Editor::kUpperText, 15},
    {Field::kClearScreen, 38, 11, 60, Editor::kUpperText, 1},
    {Field::kScrollHeader, 39, 12, 60, Editor::kUpperText, 1},
    {Field::kHighlight, 42, 13, 60, Editor::kUpperText, 1},
    {Field::kStealth, 49, 13, 74, Editor::kUpperText, 1},
};
static_assert(std::size(kSecondPage) == kSecondPageFieldCount);

// The comments hold 70 characters; the form shows and edits the first 66.
constexpr std::size_t kCommentShownChars = 66;
// Minutes used today outside this range are shown as 0.
constexpr int kMinutesShownLow = -100;
constexpr int kMinutesShownHigh = 999;
constexpr int kTimesCalledShownHigh = 30000;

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

// The text fields of the user, by field; nullptr for the fields that are not plain texts.
std::string* TextOf(Field field) {
  UserFields& user = Program().user.fields;
  QxUserFields& qx = Program().user.qx;
  switch (field) {
    case Field::kName:
      return &user.name;
    case Field::kCityState:
      return &user.city_state;
    case Field::kPassword:
      return &user.password;
    case Field::kDataPhone:
      return &user.data_phone;
    case Field::kVoicePhone:
      return &user.voice_phone;
    case Field::kDeleted:
      return &user.deleted;
    case Field::kExpireDate:
      return &user.expiration;
    case Field::kLastCalled:
      return &user.last_called;
    case Field::kProtocol:
      return &user.protocol;
    case Field::kAlias:
      return &user.alias;
    case Field::kStreet1:
      return &qx.street1;
    case Field::kStreet2:
      return &qx.street2;
    case Field::kCity:
      return &qx.city;
    case Field::kPostalCode:
      return &qx.postal_code;
    case Field::kBirthDate:
      return &user.date_of_birth;
    case Field::kSex:
      return &qx.sex;
    case Field::kUserComment:
      return &qx.user_comment;
    case Field::kSysopComment:
      return &qx.sysop_comment;
    case Field::kState:
      return &qx.state;
    case Field::kCountry:
      return &qx.country;
    case Field::kClearScreen:
      return &qx.clear_screen;
    case Field::kScrollHeader:
      return &qx.scroll_header;
    case Field::kHighlight:
      return &qx.highlight;
    default:
      return nullptr;
  }
}

bool* FlagOf(Field field) {
  UserFields& user = Program().user.fields;
  switch (field) {
    case Field::kPrivateFilesOk:
      return &user.private_files_ok;
    case Field::kPrivateFilesAvailable:
      return &user.private_files_available;
    case Field::kStealth:
      return &user.stealth;
    default:
      return nullptr;
  }
}

// The value a number field holds (and shows), and storing a new one.
double NumberOf(Field field) {
  const UserFields& user = Program().user.fields;
  switch (field) {
    case Field::kAccess:
      return user.security_level;
    case Field::kMinutesToday:
      return user.minutes_today < kMinutesShownLow || user.minutes_today > kMinutesShownHigh
                 ? 0
                 : user.minutes_today;
    case Field::kScreenLines:
      return user.screen_lines;
    case Field::kTimesCalled:
      return user.times_called;
    case Field::kFilesToday:
      return user.files_downloaded_today;
    case Field::kFilesUploaded:
      return user.files_uploaded;
    case Field::kFilesDownloaded:
      return user.files_downloaded;
    case Field::kBytesToday:
      return user.bytes_downloaded_today;
    case Field::kBytesUploaded:
      return user.total_bytes_uploaded;
    case Field::kBytesDownloaded:
      return user.total_bytes_downloaded;
    case Field::kMessagesLeft:
      return user.messages_left;
    default:
      return 0;
  }
}

void StoreNumber(Field field, double value) {
  UserFields& user = Program().user.fields;
  const int whole = static_cast<int>(value);
  switch (field) {
    case Field::kAccess:
      user.security_level = whole;
      break;
    case Field::kMinutesToday:
      user.minutes_today = whole;
      break;
    case Field::kScreenLines:
      user.screen_lines = whole;
      break;
    case Field::kTimesCalled:
      user.times_called = whole;
      break;
    case Field::kFilesToday:
      user.files_downloaded_today = whole;
      break;
    case Field::kFilesUploaded:
      user.files_uploaded = whole;
      break;
    case Field::kFilesDownloaded:
      user.files_downloaded = whole;
      break;
    case Field::kBytesToday:
      user.bytes_downloaded_today = value;
      break;
    case Field::kBytesUploaded:
      user.total_bytes_uploaded = value;
      break;
    case Field::kBytesDownloaded:
      user.total_bytes_downloaded = value;
      break;
    case Field::kMessagesLeft:
      user.messages_left = static_cast<std::int32_t>(value);
      break;
    default:
      break;
  }
}

// The text a field shows on its page.
std::string ShownText(const FieldSpec& spec) {
  const UserFields& user = Program().user.fields;
  if (const bool* flag = FlagOf(spec.field)) {
    return YesNo(*flag);
  }
  switch (spec.field) {
    case Field::kTimesCalled:
      return RightAligned(std::min(user.times_called, kTimesCalledShownHigh), spec.width);
    case Field::kMessagesLeft:
      return std::to_string(user.messages_left);
    case Field::kUserComment:
    case Field::kSysopComment:
      return TextOf(spec.field)->substr(0, kCommentShownChars);
    default:
      break;
  }
  if (spec.editor == Editor::kNumber) {
    return RightAligned(NumberOf(spec.field), spec.width);
  }
  return *TextOf(spec.field);
}

void ShowField(const FieldSpec& spec) {
  const ProgramState& state = Program();
  int attribute = state.attributes.field;
  if (state.monochrome) {
    attribute = spec.editor == Editor::kNumber ? 0x07 : 0x0F;
  }
  PrintAt(ShownText(spec), spec.row, spec.column, attribute);
}

const FieldSpec& FirstPageSpec(Field field) {
  return *std::find_if(std::begin(kFirstPage), std::end(kFirstPage),
                       [field](const FieldSpec& spec) { return spec.field == field; });
}

const FieldSpec& SpecOf(bool second_page, int index) {
  return second_page ? kSecondPage[index] : kFirstPage[index];
}

// The date fields: a valid date becomes the value (and is written at column 20); an invalid
// one empties the value and leaves the typed text on the screen.
void CheckDateField(const FieldSpec& spec, std::string& value) {
  const std::string date = CheckDateText(value);
  value = date;
  if (date.empty()) {
    return;
  }
  PrintAt(date, spec.row, 20, Program().attributes.field);
  UserFields& user = Program().user.fields;
  if (spec.field == Field::kExpireDate) {
    user.expiration_yymmdd = TextToYymmdd(date);
  } else if (spec.field == Field::kLastCalled) {
    user.last_called_yymmdd = TextToYymmdd(date);
  }
}

std::optional<FieldResult> EditNumber(const FieldSpec& spec, const FieldContext& context) {
  UserFields& user = Program().user.fields;
  double value = NumberOf(spec.field);
  const FieldResult result = EditNumberField(value, spec.column, spec.width, 0, context);
  switch (spec.field) {
    case Field::kAccess: {
      const int level = static_cast<int>(value);
      if (level != user.security_level) {
        ApplyAutomaticRegistrations(Program().user_files, level, Program().user);
        user.security_level = level;
      }
      if (level < 0 || level > 255) {
        return std::nullopt;
      }
      return result;
    }
    case Field::kMinutesToday:
      StoreNumber(spec.field, value < -200 || value > 1000 ? 0 : value);
      break;
    case Field::kTimesCalled:
      if (value > 32767) {
        StoreNumber(spec.field, 32766);
        return std::nullopt;
      }
      StoreNumber(spec.field, value);
      break;
    case Field::kFilesToday:
    case Field::kFilesUploaded:
    case Field::kFilesDownloaded:
      StoreNumber(spec.field, std::min(value, 32000.0));
      break;
    default:
      StoreNumber(spec.field, value);
      break;
  }
  return result;
}

// The first-page name: a changed name needs every node down, or the old name comes back.
std::optional<FieldResult> EditName(const FieldSpec& spec, bool second_page,
                                    const FieldContext& context) {
  ProgramState& state = Program();
  std::string& name = state.user.fields.name;
  const std::string before = name;
  const bool changed_before = state.name_changed;
  const FieldResult result =
      EditTextField(name, spec.column, spec.width, TextInput::kUpperCase, context);
  if (Trim(name) == Trim(before)) {
    return result;
  }
  state.name_changed = true;
  if (!second_page && !AllNodesDown()) {
    name = before;
    // A change made earlier still needs its index rebuild.
    state.name_changed = changed_before;
    return std::nullopt;
  }
  return result;
}

std::optional<FieldResult> EditText(const FieldSpec& spec, const FieldContext& context) {
  const TextInput input =
      spec.editor == Editor::kUpperText ? TextInput::kUpperCase : TextInput::kAny;
  if (bool* flag = FlagOf(spec.field)) {
    std::string shown = YesNo(*flag);
    const FieldResult result = EditTextField(shown, spec.column, spec.width, input, context);
    *flag = shown == "Y";
    PrintAt(YesNo(*flag), spec.row, spec.column, Program().attributes.field);
    return result;
  }
  std::string& value = *TextOf(spec.field);
  if (spec.field == Field::kUserComment || spec.field == Field::kSysopComment) {
    std::string shown = value.substr(0, kCommentShownChars);
    const FieldResult result = EditTextField(shown, spec.column, spec.width, input, context);
    // Characters beyond the shown part stay as they were unless the shown part was changed.
    if (shown != value.substr(0, kCommentShownChars)) {
      value = shown;
    }
    return result;
  }
  const FieldResult result = EditTextField(value, spec.column, spec.width, input, context);
  UserFields& user = Program().user.fields;
  switch (spec.field) {
    case Field::kDeleted:
      if (value == "Y") {
        user.security_level = 0;
        ShowField(FirstPageSpec(Field::kAccess));
      } else {
        value.assign(1, 'N');
      }
      PrintAt(value, spec.row, spec.column, Program().attributes.field);
      break;
    case Field::kExpireDate:
    case Field::kLastCalled:
    case Field::kBirthDate:
      CheckDateField(spec, value);
      break;
    default:
      break;
  }
  return result;
}

}  // namespace

int FormFieldCount(bool second_page) {
  return second_page ? kSecondPageFieldCount : kFirstPageFieldCount;
}

FieldContext FormFieldContext() {
  const ProgramState& state = Program();
  return {state.attributes.editor_first, state.attributes.field, state.current_record,
          state.user_files.record_count};
}

void ShowFirstPageFields() {
  for (const FieldSpec& spec : kFirstPage) {
    ShowField(spec);
  }
  ShowRecordLine();
}

void ShowSecondPageFields() {
  for (const FieldSpec& spec : kSecondPage) {
    ShowField(spec);
  }
}

void ShowRecordLine() {
  const ProgramState& state = Program();
  char line[32];
  std::snprintf(line, sizeof line, "%5d of %5d", static_cast<int>(state.current_record),
                static_cast<int>(state.user_files.record_count));
  PrintAt(line, 5, 62, state.monochrome ? 0x07 : state.attributes.field);
}

std::optional<FieldResult> EditFormField(bool second_page, int index) {
  const FieldSpec& spec = SpecOf(second_page, index);
  FieldEditor().help_context = spec.help_context;
  Locate(spec.row, spec.column);
  const FieldContext context = FormFieldContext();
  if (spec.field == Field::kName) {
    return EditName(spec, second_page, context);
  }
  if (spec.editor == Editor::kNumber) {
    return EditNumber(spec, context);
  }
  return EditText(spec, context);
}

}  // namespace brmk::brmksm
