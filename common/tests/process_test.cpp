/*
 * Tests how programs and batch files are started and what comes back: an error for the start and,
 * apart from it, the program's exit status. The interpreter is chosen from environment variables,
 * so the tests that depend on it set them through ScopedEnv, which restores them when its block
 * ends. Real programs such as sh are run, and an injected fault stands for a start that fails. A
 * batch file is first looked up by DOS directory and name, and the host path found is then run
 * through the interpreter.
 */
#include "common/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "common/files.h"
#include "common/tests/temp_dir.h"

namespace brmk {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // Keeps the name pointer without copying the text, so the name must outlive the object, as a
  // string literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    // Tells a variable that was unset from one set to an empty string, which old_ alone could not.
    had_ = old != nullptr;
    if (had_) {
      old_ = old;
    }
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(CommandInterpreter, ComspecThenShellThenSh) {
  {
    ScopedEnv comspec("COMSPEC", "/opt/dos/command");
    ScopedEnv shell("SHELL", "/bin/bash");
    EXPECT_EQ(CommandInterpreter(), "/opt/dos/command");
  }
  {
    ScopedEnv comspec("COMSPEC", nullptr);
    ScopedEnv shell("SHELL", "/bin/bash");
    EXPECT_EQ(CommandInterpreter(), "/bin/bash");
  }
  {
    // An empty COMSPEC counts as unset, and with no SHELL either the choice falls to /bin/sh.
    ScopedEnv comspec("COMSPEC", "");
    ScopedEnv shell("SHELL", nullptr);
    EXPECT_EQ(CommandInterpreter(), "/bin/sh");
  }
}

TEST(RunAndWait, GivesTheExitStatusOrTheSignal) {
  struct Row {
    std::vector<std::string> argv;
    int error;
    int exit_status;
  };
  // A program ended by a signal gives 128 plus its number, so SIGTERM (15) gives 143. An empty
  // argument list is reported like a program not found.
  const Row rows[] = {
      {{"true"}, kOk, 0},
      {{"sh", "-c", "exit 7"}, kOk, 7},
      {{"/bin/sh", "-c", "kill -TERM $$"}, kOk, 128 + 15},
      {{"/nonexistent/program"}, kFileNotFound, -1},
      {{"no-such-program-anywhere"}, kFileNotFound, -1},
      {{}, kFileNotFound, -1},
  };
  for (const Row& row : rows) {
    // A value that no row expects, so a failed start must be seen to store -1.
    int status = 12345;
    EXPECT_EQ(RunAndWait(row.argv, status), row.error) << (row.argv.empty() ? "" : row.argv[0]);
    EXPECT_EQ(status, row.exit_status) << (row.argv.empty() ? "" : row.argv[0]);
  }
  InjectFault("run", kTooManyOpenFiles);
  int status = 0;
  EXPECT_EQ(RunAndWait({"true"}, status), kTooManyOpenFiles);
  ClearFaults();
}

TEST(RunAndCapture, CollectsStandardOutputUpToItsLimit) {
  std::string output;
  int status = -1;
  // Standard error is not collected, standard input is empty, and output past the limit is
  // drained so that the program still ends.
  EXPECT_EQ(RunAndCapture({"sh", "-c", "echo out; echo err >&2; cat; exit 4"}, 100, output, status),
            kOk);
  EXPECT_EQ(output, "out\n");
  EXPECT_EQ(status, 4);
  // 200000 bytes are more than a default Linux pipe holds (64 KiB), so head would block if reading
  // stopped at the limit, and SIGPIPE would spoil its status if the pipe were closed early.
  EXPECT_EQ(RunAndCapture({"sh", "-c", "head -c 200000 /dev/zero"}, 10, output, status), kOk);
  EXPECT_EQ(output, std::string(10, '\0'));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunAndCapture({"no-such-program-anywhere"}, 10, output, status), kFileNotFound);
  EXPECT_EQ(status, -1);
}
class BatchFileTest : public TempDirTest {};

TEST_F(BatchFileTest, FoundIgnoringCaseAsOneComponent) {
  WriteHostFile("c/Bbs/Freshen.Bat", "");
  std::filesystem::create_directories(Host("c/Bbs/NODE.BAT"));
  EXPECT_EQ(FindBatchFile("C:\\BBS", "FRESHEN.BAT"), Host("c/Bbs/Freshen.Bat"));
  EXPECT_EQ(FindBatchFile("c:\\bbs\\", "freshen.bat"), Host("c/Bbs/Freshen.Bat"));
  EXPECT_EQ(FindBatchFile("C:\\BBS", "NODE.BAT"), "");  // a directory is no batch file
  EXPECT_EQ(FindBatchFile("C:\\BBS", "MISSING.BAT"), "");
  EXPECT_EQ(FindBatchFile("C:\\NOPE", "FRESHEN.BAT"), "");
  // The name must be a single component: this one would lead to an existing file, yet nothing is
  // found.
  EXPECT_EQ(FindBatchFile("C:\\", "BBS\\FRESHEN.BAT"), "");
  EXPECT_EQ(FindBatchFile("C:\\BBS\\NODE.BAT", ".."), "");
}

TEST_F(BatchFileTest, RunsThroughTheInterpreterWithItsArguments) {
  WriteHostFile("c/NODE.BAT",
                "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.out\"\nexit 3\n");
  // The interpreter is sh, so the file holds shell script whatever its name. Its $0 is the batch
  // path, which puts the output in NODE.BAT.out beside it.
  ScopedEnv comspec("COMSPEC", "/bin/sh");
  std::string batch = FindBatchFile("C:\\", "node.bat");
  ASSERT_EQ(batch, Host("c/NODE.BAT"));
  int status = -1;
  // The arguments must arrive as they are: spaces do not split, $HOME and the semicolon mean
  // nothing, and the empty one is kept.
  ASSERT_EQ(RunBatchFile(batch, {"2", "two words", "$HOME;rm -rf x", ""}, status), kOk);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(ReadHostFile("c/NODE.BAT.out"), "[2]\n[two words]\n[$HOME;rm -rf x]\n[]\n");

  // Saves "/bin/sh" as the old value. It is destroyed before comspec, which then restores the
  // value from before the test.
  ScopedEnv missing("COMSPEC", "/nonexistent/command");
  EXPECT_EQ(RunBatchFile(batch, {}, status), kFileNotFound);
}

}  // namespace
}  // namespace brmk
