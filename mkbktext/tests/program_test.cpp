// The mkbktext program itself: headless runs of the executable, and one run in a real terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/headless_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_driver.h"

namespace brmk {
namespace {

// Fills a text up to the 80 bytes of one record. The text may not be longer than 80: the
// subtraction is unsigned, so 81 characters would ask for a huge run of spaces.
std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// The script answers the create question with "y" and leaves with Esc. The name is given in small
// letters, yet the file is looked for as BRMKTEXT, so the upper-casing is checked too.
TEST(MkbktextProgram, CreatesAMissingFileAndEndsWithStatus0) {
  test::TempDir dir;
  test::HeadlessRun run = test::RunHeadless({MKBKTEXT_PATH, "brmktext"}, "y{Esc}", dir.path());
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  std::string file = dir.ReadFile("BRMKTEXT");
  // 614 records of 80 bytes make 49120.
  ASSERT_EQ(file.size(), 49120u);
  EXPECT_EQ(file.substr(0, 80), Padded("Screen Cleared to Prevent Burn-in"));
}

// With an empty script no key ever arrives, so a program that waited for one would show up as
// timed_out.
TEST(MkbktextProgram, EmptyCommandLineEndsOnItsOwnAndCreatesNothing) {
  test::TempDir dir;
  test::HeadlessRun run = test::RunHeadless({MKBKTEXT_PATH}, "", dir.path());
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.stderr_text.find("Usage: mkbktext "), std::string::npos) << run.stderr_text;
  EXPECT_FALSE(dir.Exists("BRMKTEXT"));
  // The editor's title must not be on the last screen: the usage error comes before the editor is
  // drawn.
  EXPECT_FALSE(run.Final().Contains("MKBKTEXT"));
}

TEST(MkbktextProgram, AFileThatCannotBeOpenedEndsWithStatus1AndSaysWhere) {
  test::TempDir dir;
  dir.WriteFile("BRMKTEXT", std::string(49120, ' '));
  // BRMK_DRIVES maps C: to the temporary directory, so the file does exist there; the injected
  // fault alone makes the open fail, with error 75.
  const test::HeadlessRun run =
      test::RunHeadless({MKBKTEXT_PATH, "C:\\BRMKTEXT"}, "", dir.path(),
                        {{"BRMK_DRIVES", "C=" + dir.path()}, {"BRMK_FAULT", "open:75"}});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.stderr_text.find("mkbktext: Unable to open the file C:\\BRMKTEXT (error 75)\n"
                                 "  host path tried: " +
                                 dir.Path("BRMKTEXT") + " (BRMK_DRIVES=C=" + dir.path() + ")"),
            std::string::npos)
      << run.stderr_text;
  // A failed open must leave the file's bytes as they were.
  EXPECT_EQ(dir.ReadFile("BRMKTEXT"), std::string(49120, ' '));
}

TEST(MkbktextProgram, AHostPathOf120CharactersWorks) {
  test::TempDir dir;
  // This part has 110 characters (50 + 1 + 50 + 1 + 8). The rest must come from the temporary
  // directory's own path, which is why the total is asserted below.
  const std::string relative = std::string(50, 'p') + "/" + std::string(50, 'q') + "/BrmkText";
  // The file has to exist beforehand, because the script holds no "y" to answer a create question.
  dir.WriteFile(relative, "");
  const std::string host_path = dir.Path(relative);
  ASSERT_GE(host_path.size(), 120u);
  // Drive C: is the directory, not the host root; the file exists and is empty.
  const test::HeadlessRun run = test::RunHeadless({MKBKTEXT_PATH, host_path}, "{dump}{Esc}",
                                                  dir.path(), {{"BRMK_DRIVES", "C=" + dir.path()}});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_TRUE(test::ParseScreenDump(run.dumps[0]).Contains("Record No.:   1"));
  // Opening the empty file has filled it up to all 614 records.
  EXPECT_EQ(dir.ReadFile(relative).size(), 49120u);
}

// In sh -c the argument after the script becomes $0, so the program's path needs no quoting inside
// the script. The final read keeps the shell, and with it the screen, alive until Enter is sent.
TEST(MkbktextInTmux, HelpIsAnsweredAndCreatesNoFile) {
  test::TempDir dir;
  test::TmuxOptions options;
  options.working_directory = dir.path();
  // "y" would answer a create question at once, if one were asked.
  test::TmuxSession session(
      {"/bin/sh", "-c", "\"$0\" --help; echo \"ended with $?\"; read line", MKBKTEXT_PATH},
      options);
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.SendText("y"));
  ASSERT_TRUE(session.WaitForText("ended with 0")) << session.Capture();
  EXPECT_NE(session.Capture().find("Usage: mkbktext PATH"), std::string::npos) << session.Capture();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  ASSERT_TRUE(session.SendKeys({"Enter"}));
  EXPECT_TRUE(session.WaitForExit());
}

// Each key is sent only after the text that shows the program is ready for it, so the test doesn't
// depend on timing. The shell saves the editor's status before stty runs, since stty would replace
// $?.
TEST(MkbktextInTmux, CreateEditAndLeaveRestoresTheTerminal) {
  test::TempDir dir;
  test::TmuxOptions options;
  options.working_directory = dir.path();
  // Once the editor has ended, the shell records its status and the terminal modes, and waits
  // for a line, so that the terminal can be looked at.
  test::TmuxSession session(
      {"/bin/sh", "-c",
       "\"$0\" brmktext; status=$?; stty -a > stty.txt; echo \"ended with $status\"; read line",
       MKBKTEXT_PATH},
      options);
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitForText("not found! Create it now (y/n)? Y")) << session.Capture();
  ASSERT_TRUE(session.SendText("y"));
  ASSERT_TRUE(session.WaitForText("Record No.:   1")) << session.Capture();
  ASSERT_TRUE(session.SendKeys({"Down"}));
  ASSERT_TRUE(session.WaitForText("Record No.:   2")) << session.Capture();
  // The vertical frame line is one column on the screen but three bytes in UTF-8, so 32 bytes
  // cover it and the 29 characters of record 2's text.
  EXPECT_EQ(session.CaptureRow(9).substr(0, 32), "\xE2\x94\x82Press a key to restore screen");
  ASSERT_TRUE(session.SendKeys({"M-c"}));
  ASSERT_TRUE(session.SendText("Edited in a terminal"));
  ASSERT_TRUE(session.WaitForText("Edited in a terminal")) << session.Capture();
  ASSERT_TRUE(session.SendKeys({"Escape"}));
  ASSERT_TRUE(session.WaitForText("ended with 0")) << session.Capture();

  std::string file = dir.ReadFile("BRMKTEXT");
  ASSERT_EQ(file.size(), 49120u);
  // Record 2 starts at byte 80. The typed text has 20 characters and the default had 29, so any
  // remainder of the old text would show here.
  EXPECT_EQ(file.substr(80, 80), Padded("Edited in a terminal"));
  EXPECT_EQ(session.Capture().find("MKBKTEXT - BRMKTEXT Editor"), std::string::npos)
      << session.Capture();
  EXPECT_TRUE(session.Cursor().visible);
  std::string modes = dir.ReadFile("stty.txt");
  // stty prints a mode that is off with a minus sign, as in "-icanon", so the leading space makes
  // this match only when line input is back on.
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo"), std::string::npos) << modes;
  ASSERT_TRUE(session.SendKeys({"Enter"}));
  EXPECT_TRUE(session.WaitForExit());
}

TEST(MkbktextInTmux, EscAtTheResetQuestionChangesNoByteOfThePromptFile) {
  test::TempDir dir;
  // A headless run makes the complete file first, so the terminal run below opens it without a
  // create question.
  ASSERT_EQ(test::RunHeadless({MKBKTEXT_PATH, "brmktext"}, "y{Esc}", dir.path()).exit_status, 0);
  std::string file = dir.ReadFile("BRMKTEXT");
  ASSERT_EQ(file.size(), 49120u);
  // The replacement is as long as the record, so the file keeps its size and the other records
  // stay in place.
  file.replace(80, 80, Padded("Not the default"));  // a reset would put record 2 back
  dir.WriteFile("BRMKTEXT", file);

  test::TmuxOptions options;
  options.working_directory = dir.path();
  test::TmuxSession session(
      {"/bin/sh", "-c", "\"$0\" brmktext; echo \"ended with $?\"; read line", MKBKTEXT_PATH},
      options);
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(session.WaitForText("Record No.:   1")) << session.Capture();
  ASSERT_TRUE(session.SendKeys({"F1"}));
  ASSERT_TRUE(session.WaitForText("Reset *all* records to the default (y/n)? Y"))
      << session.Capture();
  // Leaving record 1 for the question has written it back; nothing may change from here on.
  const std::string asked = dir.ReadFile("BRMKTEXT");
  ASSERT_TRUE(session.SendKeys({"Escape"}));
  // The text of record 1 is back, so the first Escape has only answered the question. Waiting for
  // it also keeps the two Escapes apart; the second one ends the editor.
  ASSERT_TRUE(session.WaitForText("Screen Cleared to Prevent Burn-in")) << session.Capture();
  ASSERT_TRUE(session.SendKeys({"Escape"}));
  ASSERT_TRUE(session.WaitForText("ended with 0")) << session.Capture();
  const std::string after = dir.ReadFile("BRMKTEXT");
  EXPECT_EQ(after, asked);
  // The comparison above would also pass if record 2 had been lost before the question appeared,
  // so the edited text is checked by itself.
  EXPECT_EQ(after.substr(80, 80), Padded("Not the default"));
  ASSERT_TRUE(session.SendKeys({"Enter"}));
  EXPECT_TRUE(session.WaitForExit());
}

}  // namespace
}  // namespace brmk
