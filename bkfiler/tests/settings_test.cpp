// BKFILER.CFG and where the program's own files lie.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bkfiler/start/program_files.h"
#include "bkfiler/start/settings.h"
#include "common/text.h"
#include "tests/support/temp_dir.h"

namespace brmk::bkfiler {
namespace {

std::string SettingsBytes() {
  std::string bytes(86, ' ');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  const int values[] = {3, 1, 0, 0, 2, 3, 0, 0};
  for (int i = 0; i < 8; ++i) {
    PutInt16(p + 2 * i, values[i]);
  }
  PutField(p + 16, 35, "C:\\UTIL\\SHEZ.EXE");
  PutField(p + 51, 35, "C:\\UTIL\\VPIC.EXE");
  return bytes;
}

TEST(ReadSettings, ReadsTheTenFields) {
  test::TempDir dir;
  dir.WriteFile("BKFILER.CFG", SettingsBytes());
  const Settings settings = ReadSettings(dir.Path("BKFILER.CFG"));
  EXPECT_EQ(settings.dir_order.method, 3);
  EXPECT_EQ(settings.dir_order.direction, 1);
  EXPECT_FALSE(settings.allow_extended_memory);
  EXPECT_FALSE(settings.backup_before_editing);
  EXPECT_EQ(settings.public_upload_order.method, 2);
  EXPECT_EQ(settings.private_upload_order.method, 3);
  EXPECT_EQ(settings.public_upload_order.direction, 0);
  EXPECT_EQ(settings.private_upload_order.direction, 0);
  EXPECT_EQ(settings.archive_utility, "C:\\UTIL\\SHEZ.EXE");
  EXPECT_EQ(settings.gif_viewer, "C:\\UTIL\\VPIC.EXE");
}

TEST(ReadSettings, AFileOfTwoBytesOrNoneGivesTheDefaults) {
  test::TempDir dir;
  dir.WriteFile("BKFILER.CFG", SettingsBytes().substr(0, 2));
  for (const std::string& path : {dir.Path("BKFILER.CFG"), dir.Path("NONE.CFG")}) {
    const Settings settings = ReadSettings(path);
    EXPECT_EQ(settings.dir_order.method, kSortByName) << path;
    EXPECT_EQ(settings.dir_order.direction, 0) << path;
    EXPECT_TRUE(settings.allow_extended_memory) << path;
    EXPECT_TRUE(settings.backup_before_editing) << path;
    EXPECT_EQ(settings.public_upload_order.direction, 1) << path;
    EXPECT_EQ(settings.private_upload_order.direction, 1) << path;
  }
  // A file that ends early keeps the defaults of the fields it does not reach.
  dir.WriteFile("BKFILER.CFG", SettingsBytes().substr(0, 5));
  const Settings partial = ReadSettings(dir.Path("BKFILER.CFG"));
  EXPECT_EQ(partial.dir_order.method, 3);
  EXPECT_TRUE(partial.allow_extended_memory);
}

// The test executable's directory is writable, so a file that exists nowhere is written there;
// one that exists only in the configuration directory is read and written there.
TEST(ProgramFiles, BesideTheExecutableFirstThenTheConfigurationDirectory) {
  test::TempDir dir;
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(ConfigurationDirectory(), dir.path() + "/brmk/");
  const std::string name = "BKFILER-TEST-" + std::to_string(getpid()) + ".CFG";
  EXPECT_EQ(ProgramFileToRead(name), "");
  EXPECT_EQ(ProgramFileToWrite(name), ExecutableDirectory() + name);
  dir.WriteFile("brmk/" + name, "x");
  EXPECT_EQ(ProgramFileToRead(name), dir.Path("brmk/" + name));
  EXPECT_EQ(ProgramFileToWrite(name), dir.Path("brmk/" + name));
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (home != nullptr) {
    EXPECT_EQ(ConfigurationDirectory(), std::string(home) + "/.config/brmk/");
  }
}

// Root may write anywhere, so a child that drops to an ordinary user stands for an installed
// program, whose directory it cannot write.
TEST(ProgramFiles, ANewFileGoesToTheConfigurationDirectoryWhenTheProgramsCannotBeWritten) {
  test::TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  const std::string name = "BKFILER-TEST-" + std::to_string(getpid()) + ".LOG";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if ((geteuid() == 0 && setuid(65534) != 0) ||
        access(ExecutableDirectory().c_str(), W_OK) == 0) {
      _exit(90);
    }
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    _exit(ProgramFileToWrite(name) == dir.Path("brmk/" + name) ? 0 : 91);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 90) {
    GTEST_SKIP() << "the test's own directory is writable here";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("brmk")));  // made for it
}

}  // namespace
}  // namespace brmk::bkfiler
