// The text and number field editors, key by key, on the headless console.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brmksm/fields/number_field_editor.h"
#include "brmksm/fields/text_field_editor.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

using test::HeadlessSession;

// Runs the text and number field editors on scripted keys and checks the value, the exit, the
// command, the colours, the cursor and the beeps. RunText and RunNumber set the row, call the
// editor on their own copy of the value and hand back the outcome, including whether it was still
// waiting for a key. FieldEditor() is state that outlives a call, so the fixture clears it around
// each test and several loops clear it between cases. The last two tests call the conversions
// between number and text directly, with no console session.
constexpr int kRow = 5;
constexpr int kColumn = 20;

class FieldEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { FieldEditor() = {}; }
  void TearDown() override { FieldEditor() = {}; }
};

struct TextRun {
  std::string value;
  // Assigned when the editor returns, so it keeps its default if the script ran out first; check
  // waited before relying on it.
  FieldResult result;
  bool waited = false;  // the editor still waited for a key when the script ran out
};

TextRun RunText(HeadlessSession& session, std::string value, int width,
                TextInput input = TextInput::kAny, FieldContext context = {}) {
  TextRun run;
  run.waited = session.Run([&] {
    // The editors are given a column but no row: they work on the row the cursor is on, which has
    // to be set first.
    Locate(kRow, 1);
    run.result = EditTextField(value, kColumn, width, input, context);
  });
  // Copied outside the session's function, so the value is recorded even when the editor never
  // returned.
  run.value = value;
  return run;
}

struct NumberRun {
  double value = 0;
  FieldResult result;
  bool waited = false;
};

NumberRun RunNumber(HeadlessSession& session, double value, int digits, int decimals = 0,
                    FieldContext context = {}) {
  NumberRun run;
  run.waited = session.Run([&] {
    Locate(kRow, 1);
    run.result = EditNumberField(value, kColumn, digits, decimals, context);
  });
  run.value = value;
  return run;
}

// The text editor returns its value filled with blanks to the field width, so "AB" in a field of 5
// is compared as "AB" and three blanks.
std::string Pad(std::string text, int width) {
  text.resize(width, ' ');
  return text;
}

TEST_F(FieldEditorTest, TextKeysGiveTheValueAndExit) {
  struct Case {
    const char* name;
    std::string start;
    int width;
    TextInput input;
    const char* script;
    std::string value;
    FieldExit exit;
  };
  // Unless insert mode is on, typing overwrites. In "AB", End puts the cursor after the B, where
  // Ins is refused; Left then goes back to the B and X replaces it, giving AX and not AXB. In "ONE
  // TWO THREE" the first Ctrl+Left reaches the T of THREE, the second returns from the H to the
  // start of that word, and the third reaches TWO.
  const std::vector<Case> cases = {
      {"typing into the last column moves on", "", 25, TextInput::kAny, "ABCDEFGHIJKLMNOPQRSTUVWXY",
       "ABCDEFGHIJKLMNOPQRSTUVWXY", FieldExit::kNext},
      {"insert mode leaves a field it fills", "ABCD", 5, TextInput::kAny, "{Ins}X", "XABCD",
       FieldExit::kNext},
      {"Ins after the text is refused", "AB", 5, TextInput::kAny, "{End}{Ins}{Left}X{Enter}", "AX",
       FieldExit::kNext},
      {"Ins in a full field is refused", "ABCDE", 5, TextInput::kAny, "{Ins}X{Enter}", "XBCDE",
       FieldExit::kNext},
      {"insert mode moves the rest right", "ACD", 6, TextInput::kAny, "{Right}{Ins}B{Enter}",
       "ABCD", FieldExit::kNext},
      {"insert mode ends past the text", "AB", 6, TextInput::kAny, "{Ins}X{End}YZ{Enter}", "XABYZ",
       FieldExit::kNext},
      {"Left at position 1 is the previous field", "NAME", 10, TextInput::kAny, "{Left}", "NAME",
       FieldExit::kPrevious},
      {"Left inside the field moves", "AB", 5, TextInput::kAny, "{End}{Left}X{Enter}", "AX",
       FieldExit::kNext},
      {"Shift+Tab and Up go back", "A", 5, TextInput::kAny, "{S-Tab}", "A", FieldExit::kPrevious},
      {"Up goes back", "A", 5, TextInput::kAny, "{Up}", "A", FieldExit::kPrevious},
      {"Down and Tab go on", "A", 5, TextInput::kAny, "{Down}", "A", FieldExit::kNext},
      {"Tab goes on", "A", 5, TextInput::kAny, "B{Tab}", "B", FieldExit::kNext},
      {"Right past the width goes on", "AB", 3, TextInput::kAny, "{Right}{Right}{Right}", "AB",
       FieldExit::kNext},
      {"upper case", "", 10, TextInput::kUpperCase, "smith é{Enter}", "SMITH \x82",
       FieldExit::kNext},
      {"digits only", "", 5, TextInput::kDigits, "1a2 3{Enter}", "123", FieldExit::kNext},
      {"Backspace deletes before the cursor", "ABC", 5, TextInput::kAny, "{End}{BS}{Enter}", "AB",
       FieldExit::kNext},
      {"Backspace at position 1 does nothing", "ABC", 5, TextInput::kAny, "{BS}{Enter}", "ABC",
       FieldExit::kNext},
      {"Del removes at the cursor", "ABC", 5, TextInput::kAny, "{Del}{Enter}", "BC",
       FieldExit::kNext},
      {"Del after the text does nothing", "ABC", 5, TextInput::kAny, "{End}{Del}X{Enter}", "ABCX",
       FieldExit::kNext},
      {"Ctrl+End blanks to the end", "ABCDE", 8, TextInput::kAny, "{Right}{Right}{C-End}{Down}",
       "AB", FieldExit::kNext},
      {"Home and End", "ABC", 8, TextInput::kAny, "{End}D{Home}X{Enter}", "XBCD", FieldExit::kNext},
      {"Ctrl+Left to the start of the word", "ONE TWO THREE", 20, TextInput::kAny,
       "{End}{C-Left}x{C-Left}{C-Left}y{Enter}", "ONE yWO xHREE", FieldExit::kNext},
      {"Ctrl+Right to the next word", "ONE  TWO", 20, TextInput::kAny, "{C-Right}x{Enter}",
       "ONE  xWO", FieldExit::kNext},
      {"Alt+C clears the field", "ABC", 5, TextInput::kAny, "{A-c}X{Enter}", "X", FieldExit::kNext},
      {"Alt+R brings the value at entry back", "ABC", 5, TextInput::kAny, "{A-c}XY{A-r}{Enter}",
       "ABC", FieldExit::kNext},
      {"Alt+P without a user shown, F10 and control characters are ignored", "A", 5,
       TextInput::kAny, "{A-p}{F10}{C-a}{Enter}", "A", FieldExit::kNext},
  };
  for (const Case& c : cases) {
    // Starts each case from the same editor state, so that nothing set by the case before can
    // affect it.
    FieldEditor() = {};
    HeadlessSession session(c.script);
    const TextRun run = RunText(session, c.start, c.width, c.input);
    EXPECT_FALSE(run.waited) << c.name;
    EXPECT_EQ(run.value, Pad(c.value, c.width)) << c.name;
    EXPECT_EQ(run.result.exit, c.exit) << c.name;
    EXPECT_EQ(run.result.command, ScreenCommand::kNone) << c.name;
  }
}

TEST_F(FieldEditorTest, InsertModeNeverWritesPastTheField) {
  struct Case {
    const char* script;
    const char* value;
  };
  // The inserted character pushes the rest one column right: with the cursor on the D, ABCD
  // becomes ABCXD. That fills the five columns, so the editor leaves without Enter.
  const std::vector<Case> cases = {
      {"{Ins}X", "XABCD"},
      {"{Right}{Right}{Right}{Ins}X", "ABCXD"},
      {"{Right}{Ins}XY", "AXBCD"},  // the field is full after X and is left
  };
  for (const Case& c : cases) {
    HeadlessSession session(c.script + std::string("{dump}"));
    TextRun run;
    session.Run([&] {
      // A marker in the column just right of the field. Insert mode shifts text to the right, and
      // a shift one column too far would overwrite it or change its attribute.
      PrintAt("#", kRow, kColumn + 5, 0x07);
      Locate(kRow, 1);
      std::string value = "ABCD";
      run.result = EditTextField(value, kColumn, 5, TextInput::kAny, {});
      run.value = value;
    });
    EXPECT_EQ(run.value, c.value) << c.script;
    EXPECT_EQ(session.Parsed().TextAt(kRow, kColumn, 6), std::string(c.value) + "#") << c.script;
    EXPECT_EQ(session.Parsed().AttrAt(kRow, kColumn + 5), "07") << c.script;
  }
}

TEST_F(FieldEditorTest, DigitsOnlyRefusalsBeep) {
  HeadlessSession session("1a-2{Enter}");
  RunText(session, "", 5, TextInput::kDigits);
  ASSERT_EQ(session.Tones().size(), 4u) << "two notes for each of the two refused characters";
  EXPECT_EQ(session.Tones()[0].frequency_hz, 165);
  EXPECT_EQ(session.Tones()[1].frequency_hz, 131);
}

TEST_F(FieldEditorTest, CommandKeysLeaveWithTheirCommand) {
  using enum ScreenCommand;
  struct Case {
    const char* script;
    FieldContext context;
    ScreenCommand command;
  };
  // The last two numbers act as the current record and the last record. Here the record is 5 of
  // 10, with room to move both ways.
  const FieldContext middle{0x0E, 0x71, 5, 10};
  const FieldContext last{0x0E, 0x71, 10, 10};
  const FieldContext first{0x0E, 0x71, 1, 10};
  // PgDn on record 10 of 10 wraps to the first record and PgUp on record 1 to the last. The jumps
  // by 20 are passed on even at the ends, so the caller has to deal with the range. An empty
  // context has no bounds and never wraps here.
  const std::vector<Case> cases = {
      {"{Esc}", middle, kLeave},
      {"{PgDn}", middle, kNextRecord},
      {"{PgUp}", middle, kPreviousRecord},
      {"{PgDn}", last, kFirstRecord},
      {"{PgUp}", first, kLastRecord},
      {"{PgUp}", last, kPreviousRecord},
      {"{C-PgDn}", last, kForward20},
      {"{C-PgUp}", first, kBack20},
      {"{A-t}", middle, kFirstRecord},
      {"{A-b}", middle, kLastRecord},
      {"{A-l}", middle, kRepeatSearch},
      {"{A-d}", middle, kDeleteUser},
      {"{A-a}", middle, kAddUser},
      {"{A-s}", middle, kSearch},
      {"{A-m}", middle, kConferences},
      {"{A-f}", middle, kFinance},
      {"{F2}", middle, kTogglePage},
      {"{PgDn}", FieldContext{}, kNextRecord},
      {"{PgUp}", FieldContext{}, kPreviousRecord},
  };
  for (const Case& c : cases) {
    HeadlessSession session(c.script);
    const TextRun run = RunText(session, "ABC", 5, TextInput::kAny, c.context);
    EXPECT_EQ(run.result.exit, FieldExit::kCommand) << c.script;
    EXPECT_EQ(run.result.command, c.command) << c.script;
    EXPECT_EQ(run.value, "ABC  ") << c.script;
  }
}

TEST_F(FieldEditorTest, ModifiedFlagFollowsCharactersAndChanges) {
  struct Case {
    const char* script;
    bool modified;
  };
  // The flag does not mean that the value differs. Enter, Tab and Esc set it on an untouched
  // field, and Alt+R sets it though it puts the same text back, while Down, Up and PgDn leave it
  // as it was.
  const std::vector<Case> cases = {
      {"{Enter}", true},
      {"{Tab}", true},
      {"{Esc}", true},
      {"{Down}", false},
      {"{Up}", false},
      {"{PgDn}", false},
      {"{Del}{Down}", true},
      {"{C-End}{Down}", true},
      {"{A-c}{Down}", true},
      {"{A-r}{Down}", true},
      {"{Right}{Home}{Down}", false},
  };
  for (const Case& c : cases) {
    FieldEditor() = {};
    HeadlessSession session(c.script);
    RunText(session, "ABC", 5);
    EXPECT_EQ(FieldEditor().modified, c.modified) << c.script;
  }
}

// A value of 7 characters in a field of 5 is neither cut nor edited. It comes back whole with the
// exit for the next field, and the empty script shows that no key is read.
TEST_F(FieldEditorTest, AValueLongerThanTheFieldReturnsAtOnce) {
  HeadlessSession session("");
  const TextRun run = RunText(session, "ABCDEFG", 5);
  EXPECT_FALSE(run.waited);
  EXPECT_EQ(run.value, "ABCDEFG");
  EXPECT_EQ(run.result.exit, FieldExit::kNext);
  EXPECT_EQ(session.Text(kRow), std::string(80, ' ')) << "nothing drawn";
  EXPECT_FALSE(FieldEditor().modified);
}

TEST_F(FieldEditorTest, InsertShowsABlockCursorAndOverwriteAnUnderline) {
  struct Case {
    int display_kind;
    const char* script;
    int first_line, last_line;
  };
  const std::vector<Case> cases = {
      {7, "{Right}", 6, 7},       {7, "{Right}{Ins}", 0, 7},      {6, "{Right}", 12, 13},
      {6, "{Right}{Ins}", 0, 13}, {7, "{Right}{Ins}{Ins}", 6, 7},
  };
  for (const Case& c : cases) {
    HeadlessSession session(c.script, c.display_kind);
    const TextRun run = RunText(session, "ABC", 5);
    // The cursor shape can be checked only while the editor is still waiting, because leaving the
    // field hides the cursor.
    ASSERT_TRUE(run.waited) << c.script;
    EXPECT_TRUE(Cursor().visible);
    EXPECT_EQ(Cursor().row, kRow);
    EXPECT_EQ(Cursor().column, kColumn + 1) << c.script;
    EXPECT_EQ(Cursor().first_scan_line, c.first_line) << c.script;
    EXPECT_EQ(Cursor().last_scan_line, c.last_line) << c.script;
  }
}

TEST_F(FieldEditorTest, TheFieldIsEditedInTheEditingAttribute) {
  HeadlessSession session("XY");
  const TextRun run = RunText(session, "AB", 6);
  ASSERT_TRUE(run.waited);
  EXPECT_EQ(session.Parsed().TextAt(kRow, kColumn, 6), "XY    ");
  // The four blanks after XY must have the editing attribute too, so that the full width of the
  // field shows.
  for (int column = kColumn; column < kColumn + 6; ++column) {
    EXPECT_EQ(session.Parsed().AttrAt(kRow, column), "0E") << column;
  }
  EXPECT_EQ(Cursor().column, kColumn + 2);
}

TEST_F(FieldEditorTest, LeavingColoursOfATextField) {
  struct Case {
    const char* name;
    int display_kind;
    bool prompt;
    // The attributes of columns 18 to 27 afterwards (the field is columns 20-27).
    std::string attributes;
  };
  // Two hex digits stand for one column. In colour, the column before the field (19) takes the
  // leaving attribute as well. In monochrome the change from 07 to 0F falls at column 23, inside
  // the field. A prompt in colour uses 3E and not the 71 from the context.
  const std::vector<Case> cases = {
      {"colour", 7, false, "07717171717171717171"},
      {"monochrome", 6, false, "07070707070F0F0F0F0F"},
      {"prompt, colour", 7, true, "073E3E3E3E3E3E3E3E3E"},
      {"prompt, monochrome", 6, true, "07070707070F0F0F0F0F"},
  };
  for (const Case& c : cases) {
    FieldEditor() = {};
    HeadlessSession session("{Enter}", c.display_kind);
    FieldContext context{0x0E, c.display_kind == 7 ? 0x71 : 0x07, 0, 0};
    context.mode = c.prompt ? FieldMode::kPrompt : FieldMode::kForm;
    RunText(session, "ABCDEFGH", 8, TextInput::kAny, context);
    EXPECT_EQ(session.Parsed().TextAt(kRow, kColumn, 8), "ABCDEFGH") << c.name;
    // Columns count from 1, so column 18 starts at offset 34 and 20 digits cover ten columns.
    EXPECT_EQ(session.Attrs(kRow).substr((18 - 1) * 2, 20), c.attributes) << c.name;
    EXPECT_FALSE(Cursor().visible) << c.name;
    EXPECT_EQ(Cursor().column, kColumn) << c.name;
  }
}

TEST_F(FieldEditorTest, SingleKeyModeGivesZAndX) {
  using enum ScreenCommand;
  struct Case {
    const char* script;
    const char* value;
    FieldExit exit;
    ScreenCommand command;
  };
  // One key ends the edit. Typed characters, Enter, Left and Right give kOtherMark together with
  // kNext, while Down gives kNext with no command, so a caller must look at the command as well as
  // the exit.
  const std::vector<Case> cases = {
      {"x", "X", FieldExit::kNext, kOtherMark},
      {" ", " ", FieldExit::kNext, kOtherMark},
      {"{Enter}", "X", FieldExit::kNext, kOtherMark},
      {"{Esc}", "X", FieldExit::kCommand, kLeave},
      {"{Left}", "X", FieldExit::kNext, kOtherMark},
      {"{Right}", "X", FieldExit::kNext, kOtherMark},
      {"{Down}", "X", FieldExit::kNext, kNone},
      {"{PgUp}", "X", FieldExit::kCommand, kPreviousRecord},
      {"{PgDn}", "X", FieldExit::kCommand, kNextRecord},
  };
  for (const Case& c : cases) {
    FieldEditor() = {};
    HeadlessSession session(c.script);
    // This is record 1 of 1, where a form field would wrap. In this mode PgUp and PgDn still give
    // the plain previous and next commands.
    FieldContext context{0x0E, 0x71, 1, 1};
    context.mode = FieldMode::kSingleKey;
    const TextRun run = RunText(session, "X", 1, TextInput::kUpperCase, context);
    EXPECT_EQ(run.value, c.value) << c.script;
    EXPECT_EQ(run.result.exit, c.exit) << c.script;
    EXPECT_EQ(run.result.command, c.command) << c.script;
    EXPECT_EQ(session.Parsed().AttrAt(kRow, kColumn), "7E") << c.script;
    // The colour covers the column after the one-character field as well, and stops there.
    EXPECT_EQ(session.Parsed().AttrAt(kRow, kColumn + 1), "7E") << c.script;
    EXPECT_EQ(session.Parsed().AttrAt(kRow, kColumn + 2), "07") << c.script;
  }
}

TEST_F(FieldEditorTest, QxusersTextsEditControlCodesAsBlanks) {
  FieldContext qx_texts;
  qx_texts.blank_control_codes = true;
  HeadlessSession session("{End}X{Enter}");
  // The length is passed because the text contains a zero byte, which would otherwise end it after
  // the A. The 7F also turns into a blank, so End stops right after the B and the X lands in the
  // fourth column.
  const TextRun run = RunText(session, std::string("A\0B\x7F", 4), 6, TextInput::kAny, qx_texts);
  EXPECT_EQ(run.value, "A BX  ");

  HeadlessSession first_page("{Enter}");
  // Without blank_control_codes the zero byte survives the edit, and the value is just padded to
  // 4.
  EXPECT_EQ(RunText(first_page, std::string("A\0B", 3), 4).value, std::string("A\0B ", 4));
}

// An empty number field keeps the cursor in its last column and pushes the digits left, so 1, 2, 7
// end as "  127". The fifth digit of 12734 reaches the first column and the editor leaves without
// Enter.
TEST_F(FieldEditorTest, NumberFieldTypesFromTheRightWhileEmpty) {
  HeadlessSession typing("127");
  const NumberRun run = RunNumber(typing, 0, 5);
  ASSERT_TRUE(run.waited);
  EXPECT_EQ(typing.Parsed().TextAt(kRow, kColumn, 5), "  127");
  EXPECT_EQ(Cursor().column, kColumn + 4) << "on the last digit";

  HeadlessSession filling("12734");
  const NumberRun filled = RunNumber(filling, 0, 5);
  EXPECT_FALSE(filled.waited) << "a full first column moves on";
  EXPECT_EQ(filled.value, 12734);
  EXPECT_EQ(filled.result.exit, FieldExit::kNext);
}

TEST_F(FieldEditorTest, NumberKeysGiveTheValueAndExit) {
  using enum ScreenCommand;
  struct Case {
    const char* name;
    double start;
    int digits, decimals;
    const char* script;
    double value;
    FieldExit exit;
    ScreenCommand command;
  };
  // The cursor starts on the first digit, so 9 typed over 120 gives 920. Right in 1.25 goes from
  // the 1 straight to the 2, past the point. Del blanks only the leading digit: twice on 12345
  // leaves 345, but with a digit still to the left it does nothing. Two keys differ from the text
  // editor: Shift+Tab toggles the page instead of going back, and F10 restores all instead of
  // being ignored.
  const std::vector<Case> cases = {
      {"a value overwrites from its first digit", 120, 5, 0, "9{Enter}", 920, FieldExit::kNext,
       kNone},
      {"Enter keeps the value", 4321, 5, 0, "{Enter}", 4321, FieldExit::kNext, kNone},
      {"a value that rounds up to 1 keeps it", 0.996, 3, 2, "{Enter}", 1, FieldExit::kNext, kNone},
      {"decimals typed after the point", 0, 3, 2, "12.5{Enter}", 12.5, FieldExit::kNext, kNone},
      {"the cursor steps over the point", 1.25, 3, 2, "{Right}3{Enter}", 1.35, FieldExit::kNext,
       kNone},
      {"Left skips back over the point", 1.25, 3, 2, "{Right}{Left}7{Enter}", 7.25,
       FieldExit::kNext, kNone},
      {"Del blanks leading digits", 12345, 5, 0, "{Del}{Del}{Enter}", 345, FieldExit::kNext, kNone},
      {"Del behind a digit does nothing", 12345, 5, 0, "{Right}{Del}{Enter}", 12345,
       FieldExit::kNext, kNone},
      {"Left does not move onto a blank", 5, 3, 0, "{Left}{Left}7{Enter}", 75, FieldExit::kNext,
       kNone},
      {"Alt+C clears", 987, 5, 0, "{A-c}4{Enter}", 4, FieldExit::kNext, kNone},
      {"Alt+R restores", 987, 5, 0, "{A-c}4{A-r}{Enter}", 987, FieldExit::kNext, kNone},
      {"refused characters", 12, 5, 0, "{Left}-a {Tab}{BS}{Enter}", 12, FieldExit::kNext, kNone},
      {"Up", 7, 3, 0, "{Up}", 7, FieldExit::kPrevious, kNone},
      {"Down", 7, 3, 0, "{Down}", 7, FieldExit::kNext, kNone},
      {"Right past the end", 7, 3, 0, "{Right}", 7, FieldExit::kNext, kNone},
      {"Esc", 7, 3, 0, "{Esc}", 7, FieldExit::kCommand, kLeave},
      {"Shift+Tab toggles the page", 7, 3, 0, "{S-Tab}", 7, FieldExit::kCommand, kTogglePage},
      {"F2", 7, 3, 0, "{F2}", 7, FieldExit::kCommand, kTogglePage},
      {"F10", 7, 3, 0, "{F10}", 7, FieldExit::kCommand, kRestoreAll},
      {"PgDn", 7, 3, 0, "{PgDn}", 7, FieldExit::kCommand, kNextRecord},
      {"Ctrl+PgUp", 7, 3, 0, "{C-PgUp}", 7, FieldExit::kCommand, kBack20},
      {"Alt+S", 7, 3, 0, "{A-s}", 7, FieldExit::kCommand, kSearch},
      {"ignored keys", 7, 3, 0, "{A-p}{Home}{Ins}{Enter}", 7, FieldExit::kNext, kNone},
  };
  for (const Case& c : cases) {
    HeadlessSession session(c.script);
    // Record 10 of 10 is passed, yet PgDn is expected to give kNextRecord: the number editor does
    // not wrap at the last record as the text editor does.
    const NumberRun run =
        RunNumber(session, c.start, c.digits, c.decimals, FieldContext{0x0E, 0x71, 10, 10});
    EXPECT_FALSE(run.waited) << c.name;
    EXPECT_DOUBLE_EQ(run.value, c.value) << c.name;
    EXPECT_EQ(run.result.exit, c.exit) << c.name;
    EXPECT_EQ(run.result.command, c.command) << c.name;
  }
}

TEST_F(FieldEditorTest, NumberFieldRefusalsBeepAndSetNoFlag) {
  HeadlessSession session("-{Tab} {Down}");
  RunNumber(session, 12, 5);
  // Three refused keys, the minus sign, Tab and the blank, with two notes each.
  EXPECT_EQ(session.Tones().size(), 6u);
  EXPECT_FALSE(FieldEditor().modified);

  HeadlessSession entering("{Enter}");
  RunNumber(entering, 12, 5);
  // As in the text editor, Enter sets the flag even though the 12 was not changed.
  EXPECT_TRUE(FieldEditor().modified);
}

TEST_F(FieldEditorTest, ZeroShowsBlanksAndIsLeftAsFourBlanksAndZero) {
  HeadlessSession waiting("");
  ASSERT_TRUE(RunNumber(waiting, 0, 5).waited);
  // Zero is drawn as an empty field while it is edited, with the cursor in the last column ready
  // for the first digit.
  EXPECT_EQ(waiting.Parsed().TextAt(kRow, kColumn, 5), "     ");
  EXPECT_EQ(Cursor().column, kColumn + 4);

  HeadlessSession leaving("{Enter}");
  const NumberRun run = RunNumber(leaving, 0, 5);
  EXPECT_EQ(run.value, 0);
  EXPECT_EQ(leaving.Parsed().TextAt(kRow, kColumn, 7), "    0  ");
  // Twelve hex digits are six columns: the five of the field and one more after it.
  EXPECT_EQ(leaving.Attrs(kRow).substr((kColumn - 1) * 2, 12), "717171717171")
      << "the text and a blank after it";
  EXPECT_FALSE(Cursor().visible);

  HeadlessSession decimals("{Enter}");
  RunNumber(decimals, 0, 3, 2);
  // Three digits, the point and two decimals make a field six columns wide, and a zero left in it
  // is shown with its decimals.
  EXPECT_EQ(decimals.Parsed().TextAt(kRow, kColumn, 6), "  0.00");
}

TEST_F(FieldEditorTest, ANumberTooWideForItsFieldReturnsAtOnce) {
  HeadlessSession session("");
  // Ten digits do not fit in nine, so the value comes back unchanged without a key being read.
  const NumberRun run = RunNumber(session, 1234567890.0, 9);
  EXPECT_FALSE(run.waited);
  EXPECT_EQ(run.value, 1234567890.0);
  EXPECT_EQ(run.result.exit, FieldExit::kNext);
}

TEST(NumberFieldText, FormatsRightAlignedWithTheLeadingZeroBlank) {
  struct Case {
    double value;
    int digits, decimals;
    const char* text;
  };
  // An empty result means the number cannot be shown, while blanks mean zero. The sign takes up a
  // column: -50 fits in 3 but -100 does not. Rounding comes first, so 0.996 gives 1.00, and -1e-9
  // rounds to zero and loses its sign. With decimals the width is digits plus decimals plus one
  // for the point, so 0.5 with 3 and 2 fills six columns. NaN and infinity give the empty text.
  const std::vector<Case> cases = {
      {0, 5, 0, "     "},       {127, 5, 0, "  127"},     {0.5, 3, 2, "   .50"},
      {12.346, 3, 2, " 12.35"}, {-50, 3, 0, "-50"},       {-0.25, 3, 2, "  -.25"},
      {99999, 5, 0, "99999"},   {100000, 5, 0, ""},       {-100, 3, 0, ""},
      {1e-9, 3, 0, "   "},      {-1e-9, 3, 0, "   "},     {0.996, 3, 2, "  1.00"},
      {0.7, 3, 0, "  1"},       {-0.6, 3, 0, " -1"},      {0.004, 3, 2, "   .00"},
      {std::nan(""), 3, 2, ""}, {std::nan(""), 5, 0, ""}, {-HUGE_VAL, 6, 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFieldText(c.value, c.digits, c.decimals), c.text) << c.value;
  }
}

TEST(NumberOfText, ReadsDigitsIgnoringBlanks) {
  struct Case {
    const char* text;
    double value;
  };
  // Blanks are skipped and do not end the number, so "1 2" reads as 12. A letter does end it:
  // "12a3" is 12 and not 123. Text without a digit, such as a lone point, gives 0.
  const std::vector<Case> cases = {
      {"  127", 127}, {"     ", 0}, {"   .50", 0.5}, {" 12.35", 12.35}, {"-50", -50},
      {"1 2", 12},    {"12a3", 12}, {"", 0},         {".", 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(NumberOfText(c.text), c.value) << c.text;
  }
}

}  // namespace
}  // namespace brmk::brmksm
