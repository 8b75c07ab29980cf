// The walk over a form's field table, on the headless console.
#include "brmksm/fields/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

// The values the test form's fields hold.
struct Values {
  std::string name;
  double count = 0;
  std::string code;
  int refused = 0;     // codes refused so far
  int code_edits = 0;  // times the code field was about to be edited
};
Values& Held() {
  static Values values;
  return values;
}

// Name, count and a code that refuses "NO" (the field is edited again) and counts the times it
// is about to be edited.
constexpr FormField kFields[] = {
    {{3, 5, 10, FieldKind::kUpperText, 6},
     {[] { return Held().name; },
      [](const FormField&, const std::string& typed) {
        Held().name = typed;
        return true;
      }}},
    {{4, 6, 10, FieldKind::kNumber, 3},
     {},
     {[] { return Held().count; },
      [](const FormField&, double typed) {
        Held().count = typed;
        return true;
      }}},
    {{5, 7, 10, FieldKind::kUpperText, 2},
     {[] { return Held().code; },
      [](const FormField&, const std::string& typed) {
        if (typed == "NO") {
          ++Held().refused;
          return false;
        }
        Held().code = typed;
        return true;
      }},
     {},
     nullptr,
     [](const FormField&) { ++Held().code_edits; }},
};

TEST(Form, TheWalkGoesBothWaysWithWrapUntilACommand) {
  struct Case {
    const char* name;
    int first;
    const char* script;
    int field;  // where the command was given
    int help_context;
  };
  const std::vector<Case> cases = {
      {"down to the next field", 0, "{Down}{wait 1}{A-s}", 1, 4},
      {"up from the first field to the last", 0, "{Up}{wait 1}{A-s}", 2, 5},
      {"down from the last field to the first", 2, "{Enter}{wait 1}{A-s}", 0, 3},
      {"a refused value is edited again", 2, "no{wait 1}{A-s}", 2, 5},
      {"a number field goes on too", 1, "7{Enter}{wait 1}{A-s}", 2, 5},
  };
  for (const Case& c : cases) {
    Held() = {};
    test::HeadlessSession session(c.script);
    WalkEnd end;
    EXPECT_FALSE(session.Run([&] { end = WalkForm(kFields, c.first, FieldContext{}); })) << c.name;
    EXPECT_EQ(end.field, c.field) << c.name;
    EXPECT_EQ(end.result.exit, FieldExit::kCommand) << c.name;
    EXPECT_EQ(end.result.command, ScreenCommand::kSearch) << c.name;
    EXPECT_EQ(FieldEditor().help_context, c.help_context) << c.name;
  }
  EXPECT_EQ(Held().count, 7);
  FieldEditor() = {};
}

TEST(Form, FieldsWriteBackWhatWasTypedThroughTheirAccessors) {
  Held() = {};
  Held().name = "ANN";
  test::HeadlessSession session(
      "{End}e{Enter}{wait 1}{A-c}42{Enter}{wait 1}no{wait 1}ok{wait 1}{Esc}");
  WalkEnd end;
  EXPECT_FALSE(session.Run([&] { end = WalkForm(kFields, 0, FieldContext{}); }));
  EXPECT_EQ(end.result.command, ScreenCommand::kLeave);
  EXPECT_EQ(Held().name, "ANNE  ");
  EXPECT_EQ(Held().count, 42);
  EXPECT_EQ(Held().code, "OK");
  EXPECT_EQ(Held().refused, 1);
  EXPECT_EQ(Held().code_edits, 2);
  EXPECT_EQ(session.Parsed().TextAt(5, 10, 6), "ANNE  ");
  EXPECT_EQ(session.Parsed().TextAt(6, 10, 3), " 42");
  EXPECT_EQ(ShownText(kFields[1]), " 42");
  EXPECT_EQ(ShownText(kFields[0]), "ANNE  ");
  FieldEditor() = {};
}

}  // namespace
}  // namespace brmk::brmksm
