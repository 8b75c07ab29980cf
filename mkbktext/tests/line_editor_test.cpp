/*
 * Drives EditLine with scripted keys at a fixed place on a headless console and checks the text,
 * its active length and the key that ended the edit. The Edit helper sets a cursor shape, runs one
 * edit and demands that the script ends it; tests that look at the screen or the cursor in
 * mid-edit build their own session and let the script run out. The first tests use the default
 * exit mode, where the cursor shape in force decides how typing starts, and later ones use
 * kEnterOrEsc, where it does not.
 */
#include "mkbktext/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

constexpr int kNormal = 0x0E;
constexpr int kEditing = 0x4E;
constexpr int kRow = 5;
constexpr int kColumn = 10;

// The starting values are ones a finished edit cannot give: a length is never negative, and
// EditLine loops until its key is other than 0.
struct EditResult {
  std::string text;
  int active_length = -1;
  int exit_key = 0;
};

// Edits `text` with the cursor shape first..last in force at the start.
EditResult Edit(std::string text, std::string_view script, LineEditorOptions options = {},
                int first_scan_line = kOvertypeCursorFirst,
                int last_scan_line = kOvertypeCursorLast) {
  test::HeadlessSession session(script);
  EditResult result;
  bool ran_out = session.Run([&] {
    // Must come before EditLine, which reads the shape in force to choose the starting mode.
    Locate(1, 1, true, first_scan_line, last_scan_line);
    result.exit_key =
        EditLine(text, result.active_length, options, kNormal, kEditing, kRow, kColumn);
  });
  // A script that runs out means the edit was still waiting, so the text and key would say
  // nothing.
  EXPECT_FALSE(ran_out) << "the edit did not end on: " << script;
  result.text = text;
  return result;
}

// One row of a key table, shared by the tests of both exit modes; expected_length counts up to the
// last non-blank character, not the width.
struct KeyCase {
  const char* name;
  std::string text;
  const char* script;
  std::string expected_text;
  int expected_length;
  int expected_key;
};

TEST(LineEditor, KeysInsideTheField) {
  const std::string abc = "abc       ";
  // The edits start in the first column and in overtype mode. Two Rights put the cursor on c, so
  // Backspace removes the b and leaves "ac". In a full field End stays on the last cell, so Z
  // replaces the j and ends the edit at once. Inserting X into a full field pushes the j out.
  const KeyCase cases[] = {
      {"overtype replaces", abc, "XY{Enter}", "XYc       ", 3, key::kEnter},
      {"left in the first column ends", abc, "{Left}", abc, 3, key::kLeft},
      {"left then typing", abc, "{Right}{Right}{Left}Z{Enter}", "aZc       ", 3, key::kEnter},
      {"right in the last column ends", "abc", "{Right}{Right}{Right}", "abc", 3, key::kRight},
      {"a character in the last column ends", "abc", "{Right}{Right}Z", "abZ", 3, 'Z'},
      {"home", abc, "{Right}{Right}{Home}Z{Enter}", "Zbc       ", 3, key::kEnter},
      {"end goes after the last non-blank", abc, "{End}Z{Enter}", "abcZ      ", 4, key::kEnter},
      {"end stays on a last column in use", "abcdefghij", "{End}Z", "abcdefghiZ", 10, 'Z'},
      {"end on a blank field", "          ", "{Right}{Right}{End}Z{Enter}", "Z         ", 1,
       key::kEnter},
      {"backspace deletes to the left", abc, "{Right}{Right}{BS}{Enter}", "ac        ", 2,
       key::kEnter},
      {"backspace in the first column ends", abc, "{BS}", abc, 3, key::kBackspace},
      {"del deletes under the cursor", abc, "{Right}{Del}{Enter}", "ac        ", 2, key::kEnter},
      {"ins switches to insert", abc, "{Ins}X{Enter}", "Xabc      ", 4, key::kEnter},
      {"insert loses the last character", "abcdefghij", "{Ins}X{Enter}", "Xabcdefghi", 10,
       key::kEnter},
      {"alt-c blanks the field", abc, "{Right}{Right}{A-c}Q{Enter}", "Q         ", 1, key::kEnter},
      {"alt-r puts the text back", abc, "XY{Del}{A-r}{Enter}", abc, 3, key::kEnter},
      {"a blank field has length 0", "   ", "{Enter}", "   ", 0, key::kEnter},
      {"tab ends", abc, "{Tab}", abc, 3, key::kTab},
      {"esc ends", abc, "Q{Esc}", "Qbc       ", 3, key::kEsc},
      {"f1 ends", abc, "{F1}", abc, 3, key::kF1},
      {"f4 ends", abc, "{F4}", abc, 3, key::kF4},
      {"up ends", abc, "{Up}", abc, 3, key::kUp},
      {"pgdn ends", abc, "{PgDn}", abc, 3, key::kPgDn},
      {"ctrl-pgup ends", abc, "{C-PgUp}", abc, 3, key::kCtrlPgUp},
      {"ctrl-pgdn ends", abc, "{C-PgDn}", abc, 3, key::kCtrlPgDn},
  };
  for (const KeyCase& c : cases) {
    EditResult result = Edit(c.text, c.script);
    EXPECT_EQ(result.text, c.expected_text) << c.name;
    EXPECT_EQ(result.active_length, c.expected_length) << c.name;
    EXPECT_EQ(result.exit_key, c.expected_key) << c.name;
  }
}

TEST(LineEditor, StartModeFollowsTheCursorShapeInForce) {
  struct Case {
    int first, last;
    std::string expected_text;  // after typing X over "abc"
  };
  // The difference between the two lines decides, not their position: 7 - 4 is 3 and overtypes, 7
  // - 3 is 4 and inserts. The fourth cell is blank, so an insertion loses no letter.
  const Case cases[] = {
      {6, 7, "Xbc "},  // thin underline: overtype
      {4, 7, "Xbc "},  // three lines apart: still overtype
      {3, 7, "Xabc"},  // four lines apart: insert
      {0, 7, "Xabc"},  // full block: insert
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Edit("abc ", "X{Enter}", {}, c.first, c.last).text, c.expected_text)
        << c.first << "-" << c.last;
  }
}

// Both edits run in one session because the shape on the console is what links them. The second
// starts inserting with no Ins of its own, and its X pushes the c out of the three cells.
TEST(LineEditor, InsTogglesTheCursorShapeThatTheNextEditStartsFrom) {
  test::HeadlessSession session("{Ins}{Enter}X{Enter}");
  std::string first = "abc";
  std::string second = "abc";
  int length = 0;
  session.Run([&] {
    Locate(1, 1, true, kOvertypeCursorFirst, kOvertypeCursorLast);
    EditLine(first, length, {}, kNormal, kEditing, kRow, kColumn);
    EXPECT_EQ(Cursor().first_scan_line, kInsertCursorFirst);
    EXPECT_EQ(Cursor().last_scan_line, kInsertCursorLast);
    EditLine(second, length, {}, kNormal, kEditing, kRow, kColumn);
  });
  EXPECT_EQ(second, "Xab");
}

TEST(LineEditor, FlagsFilterAndUpperCase) {
  // The a, the x and the slash are dropped without ending the edit, which leaves 7 of the 10
  // characters typed.
  EditResult numbers = Edit("          ", "a1+-.Ee9x/{Enter}", {.numbers_only = true});
  EXPECT_EQ(numbers.text, "1+-.Ee9   ");
  EXPECT_EQ(numbers.active_length, 7);

  EditResult upper = Edit("          ", "mail ^{Enter}", {.upper_case = true});
  EXPECT_EQ(upper.text, "MAIL ^    ");

  // A one-character answer field: the typed letter, upper-cased, ends the edit.
  EditResult answer = Edit("Y", "n", {.upper_case = true});
  EXPECT_EQ(answer.text, "N");
  EXPECT_EQ(answer.exit_key, 'N');
}

TEST(LineEditor, FieldIsShownInTheEditColourWhileEditedAndTheNormalColourAfter) {
  test::HeadlessSession session("ab{dump}{End}");
  std::string text = "    ";
  int length = 0;
  // True is expected here: the script has no ending key, so the field can be examined while the
  // edit is still waiting.
  EXPECT_TRUE(session.Run([&] { EditLine(text, length, {}, kNormal, kEditing, kRow, kColumn); }));
  ASSERT_EQ(session.Dumps().size(), 1u);
  test::ScreenDump during = test::ParseScreenDump(session.Dumps()[0]);
  EXPECT_EQ(during.TextAt(kRow, kColumn, 4), "ab  ");
  for (int column = kColumn; column < kColumn + 4; ++column) {
    EXPECT_EQ(during.AttrAt(kRow, column), "4E") << column;
  }
  // The cell just after the field must not take the edit colour.
  EXPECT_EQ(during.AttrAt(kRow, kColumn + 4), "07");
  // Waiting after End: the cursor stands just after "ab".
  EXPECT_EQ(Cursor().row, kRow);
  EXPECT_EQ(Cursor().column, kColumn + 2);

  // The edit above never ended, so it did not write its text back; this one starts from four
  // blanks.
  test::HeadlessSession finished("xy{Enter}");
  finished.Run([&] { EditLine(text, length, {}, kNormal, kEditing, kRow, kColumn); });
  EXPECT_EQ(finished.Parsed().TextAt(kRow, kColumn, 4), "xy  ");
  for (int column = kColumn; column < kColumn + 4; ++column) {
    EXPECT_EQ(finished.Parsed().AttrAt(kRow, column), "0E") << column;
  }
}

TEST(LineEditor, ThePathSettingEndsOnlyWithEnterOrEscAndStopsAtTheEdges) {
  const LineEditorOptions path{.exit = LineExit::kEnterOrEsc, .max_length = 8};
  const std::string abc = "abc     ";
  // The field has 8 cells. With "abcdefgh", End stands on the h; X replaces it and the cursor
  // stays, so Y replaces the X. In the Del, End, Home case the text goes from "abc" to "bc", then
  // "bcZ", then "YcZ".
  const KeyCase cases[] = {
      {"a longer text is cut to the field", "C:\\TOOLS\\QE.EXE", "{Enter}", "C:\\TOOLS", 8,
       key::kEnter},
      {"a shorter text is padded", "abc", "{Enter}", abc, 3, key::kEnter},
      {"overtype from the start, whatever the cursor shape", "abc", "X{Enter}", "Xbc     ", 3,
       key::kEnter},
      {"a character in the last column stays there", "abcdefgh", "{End}XY{Enter}", "abcdefgY", 8,
       key::kEnter},
      {"left stops at the first column", "abc", "{Left}X{Enter}", "Xbc     ", 3, key::kEnter},
      {"right stops at the last column", "abcdefgh", "{End}{Right}{Right}Z{Enter}", "abcdefgZ", 8,
       key::kEnter},
      {"backspace in the first column does nothing", "abc", "{BS}X{Enter}", "Xbc     ", 3,
       key::kEnter},
      {"backspace deletes to the left", "abc", "{Right}{BS}{Enter}", "bc      ", 2, key::kEnter},
      {"del and home and end", "abc", "{Del}{End}Z{Home}Y{Enter}", "YcZ     ", 3, key::kEnter},
      {"other keys are ignored", "abc", "{F1}{Tab}{Up}{PgDn}{A-c}{A-r}X{Enter}", "Xbc     ", 3,
       key::kEnter},
      {"esc keeps the text as it stands", "abc", "XY{Esc}", "XYc     ", 3, key::kEsc},
      {"ins switches to insert", "abc", "{Ins}XY{Enter}", "XYabc   ", 5, key::kEnter},
  };
  for (const KeyCase& c : cases) {
    // A block cursor in force: the path field starts in overtype mode all the same.
    EditResult result = Edit(c.text, c.script, path, 0, 7);
    EXPECT_EQ(result.text, c.expected_text) << c.name;
    EXPECT_EQ(result.active_length, c.expected_length) << c.name;
    EXPECT_EQ(result.exit_key, c.expected_key) << c.name;
  }
}

TEST(LineEditor, ThePathSettingShowsItsCursorByDisplay) {
  struct Case {
    int display_kind;
    const char* script;
    int first, last;
  };
  // Ins moves the first line up by 6, from 6 to 0 in colour and from 11 to 5 in monochrome; a
  // second Ins must bring the overtype shape back exactly.
  const Case cases[] = {
      {7, "", 6, 7},       {7, "{Ins}", 0, 7},        {6, "", 11, 12},
      {6, "{Ins}", 5, 12}, {6, "{Ins}{Ins}", 11, 12},
  };
  for (const Case& c : cases) {
    test::HeadlessSession session(c.script, c.display_kind);
    std::string text = "abc";
    int length = 0;
    ASSERT_TRUE(session.Run([&] {
      EditLine(text, length, {.exit = LineExit::kEnterOrEsc}, kNormal, kEditing, kRow, kColumn);
    }));
    EXPECT_EQ(Cursor().first_scan_line, c.first) << c.display_kind << c.script;
    EXPECT_EQ(Cursor().last_scan_line, c.last) << c.display_kind << c.script;
  }
}

TEST(LineEditor, InsertModeNeverWritesPastTheField) {
  struct Case {
    LineExit exit;
    const char* script;
    const char* expected_text;
  };
  // An insertion shifts the rest right and drops the last cell: "abcd" becomes "Xabc", "XYab",
  // "XYZa", "XYZW". The last of these ends the first case; with kEnterOrEsc the cursor stays on
  // the last cell, where V and then U take the place of the W.
  const Case cases[] = {
      {LineExit::kAnyOtherKey, "{Ins}XYZW", "XYZW"},
      {LineExit::kEnterOrEsc, "{Ins}XYZWVU{Enter}", "XYZU"},
      {LineExit::kEnterOrEsc, "{End}{Ins}QRS{Enter}", "abcS"},
  };
  for (const Case& c : cases) {
    test::HeadlessSession session(c.script);
    std::string text = "abcd";
    int length = 0;
    EXPECT_FALSE(session.Run([&] {
      // A marker in the cell after the field: an overrun would replace it or change its colour.
      PrintAt("#", kRow, kColumn + 4, 0x07);
      EditLine(text, length, {.exit = c.exit}, kNormal, kEditing, kRow, kColumn);
    })) << c.script;
    EXPECT_EQ(text, c.expected_text) << c.script;
    EXPECT_EQ(session.Parsed().TextAt(kRow, kColumn, 5), std::string(c.expected_text) + "#")
        << c.script;
    EXPECT_EQ(session.Parsed().AttrAt(kRow, kColumn + 4), "07") << c.script;
  }
}

}  // namespace
}  // namespace brmk
