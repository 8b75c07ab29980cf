// cmake --install into a fresh prefix: every program, its data files and its manual page, and
// the installed brmksm showing its help on a BBS that holds no help files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/programs/program_paths.h"
#include "tests/support/headless_driver.h"
#include "tests/support/screen_dump.h"
#include "tests/support/temp_dir.h"

namespace brmk {
namespace {

// Runs a command through the shell; its standard output and error, and its exit status.
std::string Output(const std::string& command, int& status) {
  std::string text;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    text += buffer;
  }
  const int raw = pipe == nullptr ? -1 : pclose(pipe);
  status = raw >= 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return text;
}

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Install, PutsEveryProgramItsDataFilesAndItsManualPageUnderThePrefix) {
  test::TempDir prefix;
  int status = -1;
  const std::string installed = Output(Quoted(CMAKE_COMMAND) + " --install " + Quoted(BUILD_DIR) +
                                           " --prefix " + Quoted(prefix.path()),
                                       status);
  ASSERT_EQ(status, 0) << installed;
  const std::filesystem::path root = prefix.path();

  const std::vector<std::string> programs = test::ProgramPaths();
  ASSERT_GE(programs.size(), 4u);
  for (const std::string& built : programs) {
    const std::string name = test::ProgramName(built);
    const std::filesystem::path program = root / "bin" / name;
    ASSERT_TRUE(std::filesystem::is_regular_file(program)) << program;
    EXPECT_EQ(Output(Quoted(program.string()) + " --version", status), name + " 1.0\n");
    EXPECT_EQ(status, 0) << name;

    const std::filesystem::path page = root / "share" / "man" / "man1" / (name + ".1");
    const std::string text = ReadText(page);
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH OPTIONS", ".SH ENVIRONMENT",
                                ".SH FILES", ".SH EXIT STATUS", ".SH EXAMPLES"}) {
      EXPECT_NE(text.find(section), std::string::npos) << page << ": no " << section;
    }
    // The page is well-formed: the formatter has nothing to warn about.
    EXPECT_EQ(Output("groff -man -ww -z " + Quoted(page.string()), status), "") << page;
    EXPECT_EQ(status, 0) << page;
  }

  // The installed brmksm finds its help files from its own directory, on a BBS that holds none:
  // F1 on the Edit Users form shows the page of the name field.
  EXPECT_TRUE(std::filesystem::is_regular_file(root / "share" / "brmk" / "BRMKSM.hlp"));
  test::TempDir bbs;
  ASSERT_EQ(std::system((Quoted(DEMO_BBS_PATH) + " " + Quoted(bbs.path())).c_str()), 0);
  ASSERT_FALSE(std::filesystem::exists(bbs.Path("BRMK/BRMKSM.hlp")));
  // Item A opens the user listing; Enter picks the first user.
  const test::HeadlessRun run = test::RunHeadless(
      {(root / "bin" / "brmksm").string()}, "{wait 1}a{wait 5}{Enter}{wait 5}{F1}{wait 5}{dump}",
      bbs.Path("BRMK/NODE1"), {{"BRMK_DRIVES", "C=" + bbs.path()}});
  ASSERT_FALSE(run.dumps.empty()) << run.stderr_text;
  // The frame is drawn with or without the files; the page's title comes from them.
  EXPECT_TRUE(test::ParseScreenDump(run.dumps[0]).Contains(" USER NAME ")) << run.dumps[0];
}

}  // namespace
}  // namespace brmk
