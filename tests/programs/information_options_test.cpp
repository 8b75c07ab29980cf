// "--help" and "--version", answered by every program before its own command-line rules.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/programs/program_paths.h"
#include "tests/support/headless_driver.h"
#include "tests/support/temp_dir.h"

namespace brmk {
namespace {

TEST(InformationOptions, EveryProgramAnswersThemAndTouchesNothing) {
  const std::vector<std::string> programs = test::ProgramPaths();
  ASSERT_GE(programs.size(), 4u);
  for (const std::string& program : programs) {
    const std::string name = test::ProgramName(program);
    test::TempDir work;
    // Each program's own rules would take the word for a path, a start directory or a file
    // to create; "Y" would answer a question if one were asked.
    const test::HeadlessRun help = test::RunHeadless({program, "--help"}, "Y{Enter}", work.path());
    EXPECT_EQ(help.exit_status, 0) << name << help.stderr_text;
    EXPECT_TRUE(help.stdout_text.starts_with("Usage: " + name + " ")) << help.stdout_text;
    EXPECT_NE(help.stdout_text.find("BRMK_DRIVES"), std::string::npos) << name;
    EXPECT_TRUE(help.dumps.empty()) << name << ": the console was started";

    const test::HeadlessRun version =
        test::RunHeadless({program, "--version", "extra"}, "Y{Enter}", work.path());
    EXPECT_EQ(version.exit_status, 0) << name;
    EXPECT_EQ(version.stdout_text, name + " 1.0\n");
    EXPECT_TRUE(std::filesystem::is_empty(work.path())) << name << " made a file";

    // Output that cannot be written is a failure.
    const std::string full = "'" + program + "' --help > /dev/full 2>/dev/null";
    const int status = std::system(full.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << name;
  }
}

}  // namespace
}  // namespace brmk
