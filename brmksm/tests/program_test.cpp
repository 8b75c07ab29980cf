// The brmksm program as a whole, run as a child process on the headless console.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "brmksm/program/command_line.h"
#include "brmksm/tests/small_bbs.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

using brmk::test::HeadlessRun;
using brmk::test::ScreenDump;

// Each test starts the built brmksm binary in a copy of the small BBS, feeds it a script of keys
// and judges it from outside: exit status, parsed screen dumps, standard error and the files left
// on disk. Changes to SRCONFIG or to other files are made before Run, because the program reads
// them in its own process. Run maps drive C: to the fixture's directory, so DOS paths in the
// configuration lead to host files there. The ProgramOptions tests at the end use no BBS: they
// call the binary through a pipe and hold its help text against the batch parser.
class ProgramTest : public ::testing::Test {
 protected:
  // Runs brmksm in a directory of the small BBS; the keys come after the first screen is shown.
  HeadlessRun Run(const std::vector<std::string>& arguments, const std::string& script,
                  const std::string& relative_dir = "BBS/NODE1",
                  std::map<std::string, std::string> env = {}) {
    std::vector<std::string> argv = {BRMKSM_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Set after the caller's entries, so it replaces a BRMK_DRIVES passed in `env`. With it
    // C:\BBS\NODE1 is BBS/NODE1 under the fixture's directory.
    env["BRMK_DRIVES"] = "C=" + small_bbs_.dir().path();
    return brmk::test::RunHeadless(argv, "{wait 1}" + script, small_bbs_.Host(relative_dir), env);
  }

  // GoogleTest builds a new fixture object for each test, so files changed by one test do not
  // reach the next.
  test::SmallBbs small_bbs_;
};

TEST_F(ProgramTest, OutsideANodeDirectoryItSaysSoAndEnds) {
  const HeadlessRun run = Run({}, "", "BBS");
  EXPECT_EQ(run.exit_status, 1);
  const ScreenDump screen = run.Final();
  EXPECT_EQ(screen.TextAt(10, 1, 66),
            "You MUST start BRMKSM from a NODE directory.  Each NODE directory ");
  EXPECT_EQ(screen.TextAt(11, 1, 31), "contains a file named SRCONFIG.");
  EXPECT_EQ(screen.AttrAt(10, 1), "0A");
  // Column 31 holds the full stop, the last character of the second line: the colour is checked at
  // both ends of the message.
  EXPECT_EQ(screen.AttrAt(11, 31), "0A");
}

TEST_F(ProgramTest, InANodeDirectoryItShowsTheMainMenuAndEscEndsIt) {
  const HeadlessRun run = Run({}, "{Down}{dump}{Esc}");
  EXPECT_EQ(run.exit_status, 0);
  // The script asks for one dump; the driver adds the final screen as the last one, which is why
  // the count is 2 and why dumps.back() can be used in tests without a {dump}.
  ASSERT_EQ(run.dumps.size(), 2u);
  const ScreenDump menu = brmk::test::ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(menu.TextAt(2, 28, 26), "Brenmark SysOp Maintenance");
  EXPECT_EQ(menu.TextAt(7, 7, 27), "[B] Create User Index Files");
  // {Down} has moved the bar from [A] in row 6 to [B] in row 7, so row 7 has the bar's attribute
  // and row 6 the plain one.
  EXPECT_EQ(menu.AttrAt(7, 11), "4E");
  EXPECT_EQ(menu.AttrAt(6, 11), "1A");
  // The exit sequence clears the screen.
  EXPECT_FALSE(run.Final().Contains("Brenmark"));
}

TEST_F(ProgramTest, AMonochromeDisplayGetsTheMonochromeMenu) {
  const HeadlessRun run = Run({}, "{dump}{Esc}", "BBS/NODE1", {{"BRMK_DISPLAY", "mono"}});
  ASSERT_EQ(run.dumps.size(), 2u);
  const ScreenDump menu = brmk::test::ParseScreenDump(run.dumps[0]);
  EXPECT_EQ(menu.TextAt(6, 7, 14), "[A] Edit Users");
  // No {Down} here: the bar is still on [A] and shows as reverse video, 70, against the normal 07
  // of row 7.
  EXPECT_EQ(menu.AttrAt(6, 11), "70");
  EXPECT_EQ(menu.AttrAt(7, 11), "07");
}

TEST_F(ProgramTest, ConfigurationFaultsEndTheProgramNamingTheFile) {
  const struct {
    const char* what;
    int line;
    const char* value;
    int line_count;
    const char* shown;
    const char* tried;  // the host path named on standard error, under C:; "" for none
  } cases[] = {
      {"short file", 0, "", 200, "C:\\BBS\\NODE1\\srconfig", ""},
      {"no SIG list", 216, "C:\\BBS\\BKSYS\\NONE.DAT", 222, "C:\\BBS\\BKSYS\\NONE.DAT",
       "BBS/BKSYS/NONE.DAT"},
      {"no home directory", 3, "C:\\GONE", 222, "C:\\GONE", "GONE"},
  };
  for (const auto& c : cases) {
    std::map<int, std::string> lines = test::SmallBbs::SrconfigLines();
    if (c.line != 0) {
      lines[c.line] = c.value;
    }
    small_bbs_.WriteSrconfig(lines, c.line_count);
    const HeadlessRun run = Run({}, "");
    EXPECT_EQ(run.exit_status, 1) << c.what;
    const ScreenDump screen = run.Final();
    EXPECT_TRUE(screen.Contains(c.shown)) << c.what << "\n" << run.dumps.back();
    EXPECT_EQ(screen.AttrAt(10, 1), "0A") << c.what;
    // The message again on standard error, and the host path that was looked for.
    EXPECT_NE(run.stderr_text.find(c.shown), std::string::npos) << c.what << run.stderr_text;
    const std::string note = "host path tried: " + small_bbs_.Host(c.tried) + " (BRMK_DRIVES=C=";
    // The comparison works both ways: the note must be there when `tried` names a path and must be
    // absent when it is empty. For C:\GONE the path expected is GONE under the fixture's
    // directory.
    EXPECT_EQ(run.stderr_text.find(note) != std::string::npos, *c.tried != '\0') << c.what << "\n"
                                                                                 << run.stderr_text;
  }
}

TEST_F(ProgramTest, AConfiguredPathReachesStandardErrorAsGlyphsNeverAsControlCodes) {
  std::map<int, std::string> lines = test::SmallBbs::SrconfigLines();
  // An escape sequence that would retitle the terminal.
  lines[3] = "C:\\\x1b]0;owned\x07";
  small_bbs_.WriteSrconfig(lines);
  const HeadlessRun run = Run({}, "");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text.find('\x1b'), std::string::npos) << run.stderr_text;
  EXPECT_EQ(run.stderr_text.find('\x07'), std::string::npos) << run.stderr_text;
  // The two control bytes come out as the glyphs that code page 437 has at these positions: 1B as
  // a left arrow, 07 as a bullet. The rest of the path is unchanged, so the user can still
  // recognise the configured line.
  EXPECT_NE(run.stderr_text.find("C:\\\u2190]0;owned\u2022, cannot be found."), std::string::npos)
      << run.stderr_text;
}

TEST_F(ProgramTest, TheStartDirectoryOfTheCommandLineHoldsTheSrconfigRead) {
  // The file is made too short on purpose: the run then fails with a message that names the
  // SRCONFIG it read. The working directory is still NODE1, so NODE2 in the message can only come
  // from the argument, which is given in lower case and with a trailing backslash.
  small_bbs_.dir().WriteFile("BBS/NODE2/SRCONFIG", "too short\r\n");
  const HeadlessRun run = Run({"c:\\bbs\\node2\\"}, "");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(run.Final().Contains("C:\\BBS\\NODE2\\srconfig")) << run.dumps.back();
}

TEST_F(ProgramTest, AUserFileThatCannotBeOpenedEndsTheProgram) {
  std::map<int, std::string> lines = test::SmallBbs::SrconfigLines();
  lines[172] = "C:\\BBS\\SIGS";  // a directory
  small_bbs_.WriteSrconfig(lines);
  const HeadlessRun run = Run({}, "");
  EXPECT_EQ(run.exit_status, 1);
  const ScreenDump screen = run.Final();
  EXPECT_EQ(screen.TextAt(12, 10, 68),
            "Unable to open user file!  Ensure no other programs are accessing it");
  EXPECT_EQ(screen.TextAt(13, 10, 34), "at this time and run BRMKSM again.");
  EXPECT_EQ(screen.AttrAt(12, 10), "74");
  // Column 1 of row 5 lies outside the text, which starts at column 10 of row 12, so this checks
  // the coloured area and not just the message. From row 16 down to the last cell the screen is
  // 0F.
  EXPECT_EQ(screen.AttrAt(5, 1), "74");
  EXPECT_EQ(screen.AttrAt(16, 1), "0F");
  EXPECT_EQ(screen.AttrAt(25, 80), "0F");
  EXPECT_NE(run.stderr_text.find("Unable to open user file!"), std::string::npos);
  // The match stops before the error number, so the test does not depend on which error the host
  // gives for opening a directory as a file.
  EXPECT_NE(run.stderr_text.find("C:\\BBS\\SIGS (error "), std::string::npos) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("host path tried: " + small_bbs_.Host("BBS/SIGS")),
            std::string::npos)
      << run.stderr_text;
}

TEST_F(ProgramTest, AUserFileThatStaysLockedEndsTheProgramSayingSoOnStandardError) {
  // Every lock conflicts: the first read of a user gives up after its retries.
  const HeadlessRun run =
      Run({}, "a{wait 5}{Enter}{wait 5}", "BBS/NODE1", {{"BRMK_FAULT", "lock:85"}});
  EXPECT_EQ(run.exit_status, 1);
  // The whole text is compared, not searched, so a second message or a host path note would fail
  // the test.
  EXPECT_EQ(run.stderr_text, "Unable to read USERS file!   Aborting...\n");
  const ScreenDump screen = run.Final();
  EXPECT_EQ(screen.TextAt(12, 1, 40), "Unable to read USERS file!   Aborting...");
  EXPECT_EQ(screen.AttrAt(12, 1), "07");
  EXPECT_FALSE(screen.Contains("EDIT USER INFORMATION"));
}

TEST_F(ProgramTest, AnAppendBeyondAFileSizeLimitIsCutBackAndReported) {
  // 3 blocks of 512 bytes: the new user's QXUSERS.INF record, written first at byte 1200,
  // would end at 1600.
  const std::vector<std::uint8_t> users = small_bbs_.dir().ReadBytes("BBS/USERS");
  const std::vector<std::uint8_t> qx = small_bbs_.dir().ReadBytes("BBS/QXUSERS.INF");
  // Run cannot be used, as it puts the binary first in the command; the drive map and the first
  // wait are therefore repeated here. The shell sets the limit and then replaces itself with
  // brmksm, passed as $0, so the limit is inherited and the exit status is the program's own.
  const HeadlessRun run = brmk::test::RunHeadless(
      {"/bin/sh", "-c", "ulimit -f 3 && exec \"$0\"", BRMKSM_PATH},
      "{wait 1}a{wait 5}{Enter}{wait 5}{A-a}{wait 1}new guy{Enter}{wait 1}{Esc}",
      small_bbs_.Host("BBS/NODE1"), {{"BRMK_DRIVES", "C=" + small_bbs_.dir().path()}});
  EXPECT_EQ(run.exit_status, 1) << "ended by its own failure, not by SIGXFSZ";
  EXPECT_EQ(run.stderr_text, "Unable to access QXUSERS.INF file!   Aborting...\n");
  // The limit is 1536 bytes, so only 336 of the record's 400 bytes fit. Both files must equal
  // their earlier bytes: no partial record stays in QXUSERS.INF, and USERS gains no user without a
  // counterpart there.
  EXPECT_EQ(small_bbs_.dir().ReadBytes("BBS/QXUSERS.INF"), qx);
  EXPECT_EQ(small_bbs_.dir().ReadBytes("BBS/USERS"), users);
}

TEST_F(ProgramTest, ABatchEndsAfterItsKeywordsWithoutAKey) {
  // The script holds no key, so a batch that stopped at a prompt or at the menu would run into the
  // driver's time limit.
  const HeadlessRun run = Run({"/pack"}, "");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_FALSE(run.timed_out);
}

TEST_F(ProgramTest, AMissingBrmkcfgIsNamedAndTheMainMenuStays) {
  // With this PATH no program can be found by name. The first dump is taken at the message; the x
  // is then pressed, and the second dump must show the menu again.
  const HeadlessRun run =
      Run({}, "f{wait 20}{dump}x{wait 1}{dump}{Esc}", "BBS/NODE1", {{"PATH", "/nonexistent"}});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text, "");
  ASSERT_GE(run.dumps.size(), 2u);
  EXPECT_TRUE(brmk::test::ParseScreenDump(run.dumps[0]).Contains("BRMKCFG was not found"));
  EXPECT_TRUE(
      brmk::test::ParseScreenDump(run.dumps[1]).Contains("[F] System Configuration (BRMKCFG)"));
}

TEST_F(ProgramTest, HandingOverStartsBkfilerInTheStartDirectoryWithInbrmkTypedAhead) {
  const std::string out = small_bbs_.Host("handed-over");
  // A stub stands in for bkfiler and records what it was given: first the typed-ahead keys, then
  // its working directory. The output path is absolute because the stub runs in the node
  // directory, not in the fixture's root.
  small_bbs_.dir().WriteFile(
      "bin/bkfiler", "#!/bin/sh\necho \"$BRMK_TYPEAHEAD\" > '" + out + "'\npwd >> '" + out + "'\n");
  // A file found through PATH is only started if it has execute permission.
  chmod(small_bbs_.Host("bin/bkfiler").c_str(), 0755);
  const HeadlessRun run =
      Run({}, "g", "BBS/NODE1", {{"PATH", small_bbs_.Host("bin") + ":/usr/bin:/bin"}});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  const std::string handed = small_bbs_.dir().ReadFile("handed-over");
  EXPECT_NE(handed.find("INBRMK"), std::string::npos) << handed;
  EXPECT_NE(handed.find(small_bbs_.Host("BBS/NODE1")), std::string::npos) << handed;
}

// Runs a shell command and returns its standard output, joining the pieces fgets delivers for
// lines longer than 255 characters. `status` is the raw value of pclose, so 0 means a normal exit
// with status 0; it is -1 if the pipe could not be opened.
std::string Output(const std::string& command, int& status) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[256];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    text += buffer;
  }
  status = pipe == nullptr ? -1 : pclose(pipe);
  return text;
}

TEST(ProgramOptions, HelpAndVersionAreAnsweredWithoutAConsole) {
  int status = -1;
  const std::string help = Output(std::string(BRMKSM_PATH) + " --help </dev/null", status);
  EXPECT_EQ(status, 0);
  // rfind from position 0 can match only at the very start, so this is a test for a prefix.
  EXPECT_EQ(help.rfind("Usage: brmksm", 0), 0u) << help;
  const std::string version = Output(std::string(BRMKSM_PATH) + " --version </dev/null", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(version.rfind("brmksm ", 0), 0u) << version;
}

TEST(ProgramOptions, TheSortFormOfTheHelpMeansWhatItSays) {
  int status = -1;
  const std::string help = Output(std::string(BRMKSM_PATH) + " --help </dev/null", status);
  // The form, with key 01 and order flag 1 put in, reads as key 1 descending.
  const std::size_t start = help.find("/SORT");
  ASSERT_NE(start, std::string::npos) << help;
  // Cuts the form out of the help line: from behind the slash, which ParseBatchToken is not given,
  // up to the two blanks that end it. A single blank inside the form stays part of it.
  std::string form = help.substr(start + 1, help.find("  ", start) - start - 1);
  ASSERT_NE(form.find("kk"), std::string::npos) << form;
  form.replace(form.find("kk"), 2, "01");
  ASSERT_EQ(form.back(), 'o') << form;
  form.back() = '1';
  const BatchCommand from_form = ParseBatchToken(form);
  EXPECT_EQ(from_form.sort_key, 1) << form;
  EXPECT_EQ(from_form.order_flag, 1) << form;

  // The examples cover a key of one or two digits, a blank or a comma before the flag, and no flag
  // at all, which counts as 0. Each must also stand in the help word for word.
  const struct {
    const char* example;
    int sort_key, order_flag;
  } examples[] = {{"/SORT01 1", 1, 1}, {"/SORT3,1", 3, 1}, {"/SORT10", 10, 0}};
  for (const auto& e : examples) {
    EXPECT_NE(help.find(e.example), std::string::npos) << e.example;
    const BatchCommand command = ParseBatchToken(std::string(e.example).substr(1));
    EXPECT_EQ(command.sort_key, e.sort_key) << e.example;
    EXPECT_EQ(command.order_flag, e.order_flag) << e.example;
  }
}

}  // namespace
}  // namespace brmk::brmksm
