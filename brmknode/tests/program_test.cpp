// The brmknode program as a child on the headless console: what it tells on standard error when
// it refuses a file, and a long host path on its command line.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "brmknode/tests/node_info_fixture.h"
#include "tests/support/headless_driver.h"
#include "tests/support/temp_dir.h"

namespace brmk::brmknode {
namespace {

TEST(BrmknodeProgram, ARefusedFileEndsWithStatus1AndSaysWhyOnStandardError) {
  test::TempDir dir;
  dir.WriteFile("BKSYS/NODEINFO.DAT", test::NodeInfoBytes(test::NumberedNodes(2)));
  // 200 bytes are one record and 72 bytes of a second, so the length check has to refuse the file.
  dir.WriteFile("BKSYS/SHORT.DAT", std::string(200, 'x'));
  const std::string drives = "C=" + dir.path();
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> env;
    std::vector<std::string> said;  // lines (or their start) on standard error
  } cases[] = {
      {"missing",
       {"C:\\BKSYS\\NONE.DAT"},
       {},
       {"brmknode: C:\\BKSYS\\NONE.DAT cannot be found",
        "  host path tried: " + dir.Path("BKSYS/NONE.DAT") + " (BRMK_DRIVES=" + drives + ")"}},
      {"wrong length",
       {"c:\\bksys\\short.dat"},
       {},
       {"brmknode: C:\\BKSYS\\SHORT.DAT is 200 bytes long, not a whole number of 128-byte "
        "records"}},
      {"unreadable",
       {"C:\\BKSYS\\NODEINFO.DAT"},
       {{"BRMK_FAULT", "read:57"}},
       {"brmknode: C:\\BKSYS\\NODEINFO.DAT cannot be read (error 57)"}},
      {"nothing named", {}, {}, {"brmknode: no NODEINFO.DAT named", "Usage: brmknode "}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {BRMKNODE_PATH};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::map<std::string, std::string> env = c.env;
    // Set after the case's own variables are copied, so C: is the temporary directory in all the
    // cases.
    env["BRMK_DRIVES"] = drives;
    // The dump catches the error screen while it waits, and the x is the key that lets the program
    // end.
    const test::HeadlessRun run = test::RunHeadless(argv, "{dump}x", dir.path(), env);
    EXPECT_EQ(run.exit_status, 1) << c.what;
    // Stops the test here if there is no dump, since the next check takes the first one.
    ASSERT_FALSE(run.dumps.empty()) << c.what;
    EXPECT_TRUE(test::ParseScreenDump(run.dumps[0]).Contains("Incorrect NODEINFO.DAT.dat file"))
        << c.what;
    std::size_t at = 0;
    for (const std::string& line : c.said) {
      // Each search starts where the last match was found, so the lines must come in the order
      // listed. After a miss the position is npos, and the searches that follow in that case fail
      // too.
      at = run.stderr_text.find(line, at);
      EXPECT_NE(at, std::string::npos) << c.what << ": " << line << "\n" << run.stderr_text;
    }
  }
}

TEST(BrmknodeProgram, AHostPathOf120CharactersWorks) {
  test::TempDir dir;
  // 50 + 1 + 50 + 13 = 114 characters; the temporary directory in front has to supply the rest.
  const std::string relative = std::string(50, 'a') + "/" + std::string(50, 'b') + "/NodeInfo.Dat";
  dir.WriteFile(relative, test::NodeInfoBytes(test::NumberedNodes(2)));
  const std::string host_path = dir.Path(relative);
  // Checks the test's own premise, as the length of the temporary directory's path depends on the
  // host.
  ASSERT_GE(host_path.size(), 120u);
  // The host path lies on drive C:, which is not the host root.
  const test::HeadlessRun run = test::RunHeadless({BRMKNODE_PATH, host_path}, "{dump}{Esc}",
                                                  dir.path(), {{"BRMK_DRIVES", "C=" + dir.path()}});
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_FALSE(run.dumps.empty());
  const test::ScreenDump screen = test::ParseScreenDump(run.dumps[0]);
  EXPECT_TRUE(screen.Contains("Brenmark Node Monitor Utility"));
  // Node 2 stands on the second node line, row 10, which shows that the records were read and not
  // just the frame drawn.
  EXPECT_EQ(screen.TextAt(10, 33, 6), "User 2");
}

}  // namespace
}  // namespace brmk::brmknode
