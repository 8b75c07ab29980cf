// The hand-over to another program at exit, through real child processes.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/console.h"
#include "console/hand_over.h"
#include "console/outside.h"
#include "tests/support/headless_driver.h"
#include "tests/support/temp_dir.h"

namespace brmk {
namespace {

using test::HeadlessRun;
using test::RunHeadless;
using test::TempDir;

// Gives one key code per character. Use it for ASCII text only: where char is signed, a byte above
// 127 would turn negative and look like an extended key.
std::vector<int> Keys(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(HandOverOfQueue, TakesTheCommandInFrontOfTheFirstEnter) {
  const std::optional<HandOver> plain = HandOverOfQueue(Keys("BKFILER\rINBRMK"));
  // The Enter itself belongs to neither part: "BKFILER" is the command and "INBRMK" stays for the
  // started program.
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->command, (std::vector<std::string>{"BKFILER"}));
  EXPECT_EQ(plain->rest, Keys("INBRMK"));

  // Runs of spaces only separate words, and the case of the words is kept; an Enter at the very
  // end leaves an empty rest.
  const std::optional<HandOver> words = HandOverOfQueue(Keys("  brmksm  E\r"));
  ASSERT_TRUE(words);
  EXPECT_EQ(words->command, (std::vector<std::string>{"brmksm", "E"}));
  EXPECT_TRUE(words->rest.empty());

  // An extended key behind the Enter is passed on untouched, here F1 as -59.
  std::vector<int> extended = Keys("X\r");
  extended.push_back(-59);
  ASSERT_TRUE(HandOverOfQueue(extended));
  EXPECT_EQ(HandOverOfQueue(extended)->rest, (std::vector<int>{-59}));

  // No command results without an Enter, with nothing or only spaces in front of it, or when the
  // name contains a path or drive part.
  for (const char* none : {"BRMKSM", "\rBRMKSM", "  \r", "../bin/x\r", "a/b\r", "C:X\r", "..\r"}) {
    EXPECT_FALSE(HandOverOfQueue(Keys(none))) << none;
  }
  // In front of the Enter an extended key cannot be part of a command, so the whole queue is
  // refused.
  std::vector<int> extended_first = {-59, 'X', 13};
  EXPECT_FALSE(HandOverOfQueue(extended_first));
}

// Follows keys through two processes. The argument unescapes to 7 letters, Enter, 6 letters and
// F1, which is exactly the 15 keystrokes that the type-ahead queue holds; a longer text would lose
// its end.
TEST(HandOver, StartsTheProgramBesideThisOneWithTheRestOfTheQueue) {
  TempDir work;
  const HeadlessRun run =
      RunHeadless({HAND_OVER_SOURCE, "HOPROBE%0DINBRMK%00;", "SOURCE"}, "ab", work.path());
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  // The queue comes first, then the keys of the script that the first program left unread.
  // SIGXFSZ, which the first program ignores, is in its default again.
  EXPECT_EQ(run.stdout_text,
            "typeahead=INBRMK%00;\n"
            "xfsz=default\n"
            "after start=(unset)\n"
            "args=\n"
            "keys=73 78 66 82 77 75 -59 97 98 \n");
  // One dump comes from each program at its end, so the first still shows the text of the source
  // and the final one that of the probe.
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(test::ParseScreenDump(run.dumps[0]).TextAt(1, 1, 6), "SOURCE");
  EXPECT_EQ(run.Final().TextAt(1, 1, 5), "PROBE");
  EXPECT_EQ(run.Final().AttrAt(1, 1), "4E");
}

TEST(HandOver, PassesArgumentsAndRunsInTheCurrentDirectory) {
  TempDir work;
  // The mixed-case name must still find the program, and the word after it becomes its argument.
  // Nothing follows the Enter, so the variable is not set at all.
  const HeadlessRun run = RunHeadless({HAND_OVER_SOURCE, "HoProbe wait%0D"}, "", work.path());
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_NE(run.stdout_text.find("typeahead=(unset)\n"), std::string::npos);
  EXPECT_NE(run.stdout_text.find("args=wait\n"), std::string::npos);
  // The probe waited for a key with no script left: its screen is the last dump.
  EXPECT_EQ(run.Final().TextAt(1, 1, 5), "PROBE");
}

TEST(HandOver, FindsALowerCaseProgramOnPath) {
  TempDir bin;
  // Only a lower-case copy exists in this directory, while the queue names it in upper case.
  std::filesystem::copy_file(HAND_OVER_PROBE, bin.Path("pathprobe"));
  const HeadlessRun run = RunHeadless({HAND_OVER_SOURCE, "PATHPROBE%0DZ"}, "", "",
                                      {{"PATH", bin.path() + ":/usr/bin:/bin"}});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  // The 12 characters are "typeahead=" (10), the remaining key Z and the newline.
  EXPECT_EQ(run.stdout_text.substr(0, 12), "typeahead=Z\n");
}

TEST(HandOver, MissingProgramGivesOneLineAndAFailureStatus) {
  TempDir bin;
  // PATH holds just an empty directory, so the lookup has to fail.
  const HeadlessRun run =
      RunHeadless({HAND_OVER_SOURCE, "NOSUCHPRG%0DX"}, "", "", {{"PATH", bin.path()}});
  EXPECT_NE(run.exit_status, 0);
  EXPECT_NE(run.stderr_text.find("NOSUCHPRG"), std::string::npos) << run.stderr_text;
  EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1);
}

// Copies lie both in the working directory and in its bin directory, so each relative entry below
// would lead to a program if it were searched. An empty entry, also the one in front of a leading
// colon, conventionally means the current directory.
TEST(HandOver, RelativePathEntriesAreNotSearched) {
  TempDir work;
  std::filesystem::copy_file(HAND_OVER_PROBE, work.Path("pathprobe"));
  work.MakeDir("bin");
  std::filesystem::copy_file(HAND_OVER_PROBE, work.Path("bin/pathprobe"));
  for (const char* path : {".", "", ":/usr/bin", "bin", "./bin:/bin"}) {
    const HeadlessRun run =
        RunHeadless({HAND_OVER_SOURCE, "PATHPROBE%0DZ"}, "", work.path(), {{"PATH", path}});
    // 127 is the status shells use for a command that was not found; the empty output shows that
    // no copy ran.
    EXPECT_EQ(run.exit_status, 127) << "PATH=" << path;
    EXPECT_EQ(run.stdout_text, "") << "PATH=" << path;
  }
}

TEST(HandOver, NoCommandInTheQueueEndsNormally) {
  // Without an Enter the queued keys name no command: the program ends with its own status, and
  // its single dump shows that no second program drew a screen.
  const HeadlessRun run = RunHeadless({HAND_OVER_SOURCE, "INBRMK"}, "");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.stderr_text, "");
  EXPECT_EQ(run.dumps.size(), 1u);
}

TEST(RunOutside, RunsTheProgramAndKeepsTheScreen) {
  test::HeadlessSession session;
  PrintAt("kept", 3, 3, 0x1F);
  // Starts at -1 so that the check below proves it was written. The return value 0 is separate
  // from the exit status of the program, which arrives here as 3.
  int status = -1;
  EXPECT_EQ(RunOutside({"/bin/sh", "-c", "exit 3"}, status), 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(session.Parsed().TextAt(3, 3, 4), "kept");
}

}  // namespace
}  // namespace brmk
