/*
 * Checks the yes/no question in two parts. AnswersYes is tried on its own with a table of keys,
 * defaults and strictness, needing no screen. AskYesNo then runs in a HeadlessSession, where a
 * dump shows the prompt as drawn and the reply shows how the key was taken.
 */
#include "console/ui/yes_no.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/keys.h"
#include "console/ui/screen_cells.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

TEST(YesNoQuestion, AnswersByKeyDefaultAndKind) {
  constexpr YesNoQuestion kDefaultYes = {.default_yes = true};
  constexpr YesNoQuestion kDefaultNo = {.default_yes = false};
  constexpr YesNoQuestion kStrict = {.default_yes = true, .strict = true};
  constexpr YesNoQuestion kStrictDefaultNo = {.default_yes = false, .strict = true};
  struct Case {
    int key;
    YesNoQuestion question;
    bool yes;
  };
  // 'x' stands for a key with no meaning of its own: it takes the default of an ordinary question,
  // Yes or No, but answers No to a strict one even when the default is Yes. Enter follows the
  // default in both kinds.
  const Case cases[] = {
      {'Y', kDefaultYes, true},
      {'y', kDefaultYes, true},
      {'N', kDefaultYes, false},
      {'n', kDefaultYes, false},
      {key::kEsc, kDefaultYes, false},
      {key::kEnter, kDefaultYes, true},
      {'x', kDefaultYes, true},
      {key::kF1, kDefaultYes, true},
      {key::kEnter, kDefaultNo, false},
      {'x', kDefaultNo, false},
      {'y', kDefaultNo, true},
      {key::kEsc, kDefaultNo, false},
      {'Y', kStrict, true},
      {'y', kStrict, true},
      {key::kEnter, kStrict, true},
      {key::kEsc, kStrict, false},
      {'N', kStrict, false},
      {'x', kStrict, false},
      {key::kSpace, kStrict, false},
      {key::kUp, kStrict, false},
      {key::kEnter, kStrictDefaultNo, false},
      {'Y', kStrictDefaultNo, true},
  };
  for (const Case& c : cases) {
    // All rows share this one expectation, so the message names the key, default and kind of the
    // row that failed.
    EXPECT_EQ(AnswersYes(c.question, c.key), c.yes)
        << "key " << c.key << " default " << (c.question.default_yes ? "Y" : "N")
        << (c.question.strict ? " strict" : "");
  }
}

TEST(YesNoQuestion, ShowsTheDefaultWithTheCursorOnItAndReadsOneKey) {
  // The dump comes before the key, so it catches the prompt while the question is still open.
  test::HeadlessSession session("{dump}n");
  // The text is 24 characters long and fills columns 27 to 50; columns 51 and 52 stay blank and
  // the answer letter stands at 53, which makes the 27 characters compared below.
  const YesNoPrompt prompt = {.question = {.default_yes = true},
                              .text = "Sort in ascending order?",
                              .row = 19,
                              .column = 27,
                              .attribute = 0x70,
                              .answer_column = 53,
                              .answer_attribute = 0x0E,
                              .cursor_first_scan_line = 10,
                              .cursor_last_scan_line = 12};
  YesNoReply reply;
  ASSERT_FALSE(session.Run([&] { reply = AskYesNo(prompt); }));
  // The default is Yes, so a No can only have come from the key.
  EXPECT_FALSE(reply.yes);
  EXPECT_EQ(reply.key, 'n');
  const test::ScreenDump shown = test::ParseScreenDump(session.Dumps().at(0));
  EXPECT_EQ(shown.TextAt(19, 27, 27), "Sort in ascending order?  Y");
  EXPECT_EQ(shown.AttrAt(19, 27), "70");
  EXPECT_EQ(shown.AttrAt(19, 53), "0E");
  // AskYesNo does not move the cursor after reading the key, so its place and shape can still be
  // checked here.
  EXPECT_EQ(Cursor().row, 19);
  EXPECT_EQ(Cursor().column, 53);
  EXPECT_TRUE(Cursor().visible);
  EXPECT_EQ(Cursor().first_scan_line, 10);
  EXPECT_EQ(Cursor().last_scan_line, 12);
}

}  // namespace
}  // namespace brmk
