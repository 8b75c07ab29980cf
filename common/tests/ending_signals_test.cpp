#include "common/ending_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/errors.h"
#include "common/files.h"
#include "common/process.h"
#include "common/tests/temp_dir.h"
#include "common/transient_files.h"

namespace brmk {
namespace {

namespace fs = std::filesystem;

// Where the cleanup of a child leaves its mark (set before the fork).
std::string cleanup_mark;

void MarkCleanup() {
  const int fd = open(cleanup_mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    close(fd);
  }
}

// How a child ended: the exit code, or 128 + the signal that ended it.
int RunChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

class EndingSignals : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    cleanup_mark = Host("cleaned");
    work_file_ = Host("work.$$$");
    std::ofstream(work_file_) << "half written";
  }

  // In the child: the handlers, the cleanup and the work file registered.
  void Prepare() const {
    InstallEndingSignalHandlers();
    SetEndingCleanup(MarkCleanup);
    RegisterTransientFile(work_file_);
  }

  std::string work_file_;
};

TEST_F(EndingSignals, EachSignalCleansUpRemovesTheWorkFileAndEndsBySignal) {
  for (const int signal_number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    std::ofstream(work_file_) << "half written";
    fs::remove(cleanup_mark);
    const int status = RunChild([&] {
      Prepare();
      raise(signal_number);
      _exit(0);
    });
    EXPECT_EQ(status, 128 + signal_number) << signal_number;
    EXPECT_TRUE(fs::exists(cleanup_mark)) << signal_number;
    EXPECT_FALSE(fs::exists(work_file_)) << signal_number;
  }
}

TEST_F(EndingSignals, ASignalDuringDeferredWorkTakesEffectAfterIt) {
  const std::string finished = Host("finished");
  const int status = RunChild([&] {
    Prepare();
    {
      const DeferEndingSignals outer;
      {
        const DeferEndingSignals inner;
        raise(SIGTERM);
      }
      // Still deferred: the outer guard holds it.
      std::ofstream(finished) << "record written";
    }
    _exit(0);
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_TRUE(fs::exists(finished));
  EXPECT_FALSE(fs::exists(work_file_));
}

TEST_F(EndingSignals, ASignalIgnoredAtStartStaysIgnored) {
  const int status = RunChild([&] {
    signal(SIGHUP, SIG_IGN);
    Prepare();
    raise(SIGHUP);
    _exit(7);
  });
  EXPECT_EQ(status, 7);
  EXPECT_FALSE(fs::exists(cleanup_mark));
  EXPECT_TRUE(fs::exists(work_file_));
}

// Under a file-size limit the write that would pass it fails with "Disk is full" instead of
// ending the program; an outside program started afterwards gets SIGXFSZ's default back.
TEST_F(EndingSignals, AWriteBeyondAFileSizeLimitFailsAndOutsideProgramsKeepTheDefault) {
  constexpr int kWriteFailed = 1, kWriteNotRefused = 2, kChildNotEnded = 3;
  const int status = RunChild([&] {
    Prepare();
    const rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    FileHandle handle = kNoHandle;
    const std::string bytes(10000, 'x');
    if (CreateFile("C:\\BIG", handle) != kOk) {
      _exit(kWriteFailed);
    }
    const DosError error = WriteBytes(handle, bytes.data(), bytes.size());
    CloseIgnoringError(handle);
    if (error != kDiskFull) {
      _exit(kWriteNotRefused);
    }
    int exit_status = -1;
    const std::string command = "head -c 10000 /dev/zero > '" + Host("c/OUTSIDE") + "'";
    if (RunAndWait({"/bin/sh", "-c", command}, exit_status) != kOk ||
        exit_status != 128 + SIGXFSZ) {
      _exit(kChildNotEnded);
    }
    _exit(0);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fs::file_size(Host("c/BIG")), 4096U);
}

TEST_F(EndingSignals, EndProcessNowCleansUpAndExitsWithTheStatus) {
  const int status = RunChild([&] {
    Prepare();
    EndProcessNow(3);
  });
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(fs::exists(cleanup_mark));
  EXPECT_FALSE(fs::exists(work_file_));
}

}  // namespace
}  // namespace brmk
