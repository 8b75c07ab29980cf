// brmksm itself running the maintenance operations: the batch keywords on a real BBS, the
// rebuild after Add User, the journal finished at the next start, and runs killed at random
// moments.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "brmksm/maintenance/tests/maintenance_bbs.h"
#include "common/text.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

using test::MaintenanceBbs;
using test::NumberedUser;
namespace b = brmk::builders;
using Snapshot = std::map<std::string, b::Bytes>;

// Six users; 2 and 5 deleted; names that sort differently from their record order.
std::vector<b::UserFields> Users(int count = 6) {
  std::vector<b::UserFields> users;
  const char* names[] = {"SYSOP",     "MARY ANN JONES", "ZED ADAMS",
                         "BOB SMITH", "AL SMITH",       "JO KING"};
  for (int i = 1; i <= count; ++i) {
    users.push_back(NumberedUser(i));
    users.back().name = i <= 6 ? names[i - 1] : "USER " + std::to_string(i);
    users.back().deleted = i % 3 == 2 ? 'Y' : 'N';
  }
  return users;
}

std::vector<std::string> Names(const MaintenanceBbs& bbs) {
  const b::Bytes users = bbs.Read("BBS/USERS");
  std::vector<std::string> names;
  for (std::size_t at = 0; at + 400 <= users.size(); at += 400) {
    names.push_back(FieldText(users.data() + at, 25));
  }
  return names;
}

std::vector<std::string> Argv(const std::string& option_string) {
  std::vector<std::string> argv = {BRMKSM_PATH};
  if (!option_string.empty()) {
    argv.push_back(option_string);
  }
  return argv;
}

brmk::test::HeadlessRun RunBrmksm(const MaintenanceBbs& bbs, const std::string& option_string,
                                  const std::string& script = "") {
  return brmk::test::RunHeadless(Argv(option_string), script, bbs.Host("BBS/NODE1"),
                                 {{"BRMK_DRIVES", "C=" + bbs.dir().path()}}, 30);
}

TEST(MaintenanceProgram, PackIndexAndSortRunAsABatch) {
  MaintenanceBbs bbs(Users());
  bbs.WriteNodeDirectory();
  const b::Bytes old_users = bbs.Read("BBS/USERS");
  const brmk::test::HeadlessRun run = RunBrmksm(bbs, "/PACK/INDEX/SORT01 1");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text, "");
  // Packed (users 2 and 5 gone), then sorted by name descending after the SysOp: SMITH BOB,
  // KING JO, ADAMS ZED.
  EXPECT_EQ(Names(bbs), (std::vector<std::string>{"SYSOP", "BOB SMITH", "JO KING", "ZED ADAMS"}));
  EXPECT_EQ(bbs.Read("BBS/QXUSERS.INF").size(), 4u * 400);
  EXPECT_EQ(bbs.Read("BBS/SIGUSR/sig0001.usr").size(), 4u * 44);
  EXPECT_EQ(bbs.Read("BBS/QXUSERS.BAK").size(), 6u * 400);
  EXPECT_EQ(bbs.Read("BBS/USERS.BAK").size(), 4u * 400) << "the sort's backup is the packed file";
  const b::Bytes s_index = bbs.Read("BBS/IDX/QXPNDX.S");
  ASSERT_EQ(s_index.size(), 27u);
  EXPECT_EQ(GetInt16(s_index.data()), 1);
  EXPECT_EQ(FieldText(s_index.data() + 2, 25), "SYSOP");
  const b::Bytes b_index = bbs.Read("BBS/IDX/QXPNDX.B");
  ASSERT_EQ(b_index.size(), 27u);
  EXPECT_EQ(GetInt16(b_index.data()), 2);
  EXPECT_FALSE(bbs.dir().Exists("BBS/USERS.JNL"));
  EXPECT_NE(bbs.Read("BBS/USERS"), old_users);
}

// As cron runs it: no terminal at all and an empty standard input, which is no key.
TEST(MaintenanceProgram, APackWithoutATerminalRunsToItsEnd) {
  MaintenanceBbs bbs(Users());
  bbs.WriteNodeDirectory();
  bbs.dir().WriteFile("empty", "");
  brmk::test::ProgramOptions options;
  options.working_dir = bbs.Host("BBS/NODE1");
  options.extra_env = {{"BRMK_DRIVES", "C=" + bbs.dir().path()}, {"TERM", "xterm"}};
  options.stdin_path = bbs.Host("empty");
  options.own_session = true;
  options.timeout_seconds = 20;
  const brmk::test::HeadlessRun run = brmk::test::RunProgram(Argv("/PACK"), options);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(run.stderr_text, "");
  EXPECT_EQ(Names(bbs).size(), 4u);
}

TEST(MaintenanceProgram, ABatchOperationThatCannotRunFailsAndSaysWhy) {
  MaintenanceBbs bbs(Users());
  bbs.WriteNodeDirectory();
  bbs.Write("BBS/SIGUSR/sig0001.usr", b::Bytes(45, 1));  // not whole records of 44 bytes
  const Snapshot before = bbs.Snapshot();
  const brmk::test::HeadlessRun run = RunBrmksm(bbs, "/PACK/INDEX");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.stderr_text.find("Pack stopped: C:\\BBS\\SIGUSR\\sig0001.usr does not fit"),
            std::string::npos)
      << run.stderr_text;
  EXPECT_EQ(bbs.Snapshot(), before) << "and the index was not rebuilt either";

  // A write that fails: the file and its error number on standard error, and every file as it
  // was.
  MaintenanceBbs failing(Users());
  failing.WriteNodeDirectory();
  const Snapshot unsorted = failing.Snapshot();
  const brmk::test::HeadlessRun failed = brmk::test::RunHeadless(
      Argv("/SORT01/INDEX"), "", failing.Host("BBS/NODE1"),
      {{"BRMK_DRIVES", "C=" + failing.dir().path()}, {"BRMK_FAULT", "write:61"}}, 30);
  EXPECT_EQ(failed.exit_status, 1);
  EXPECT_TRUE(failed.stderr_text.starts_with("Sort User Records stopped: error 61 on C:\\BBS\\"))
      << failed.stderr_text;
  EXPECT_TRUE(failed.stderr_text.ends_with(".\nEvery file is as it was.\n")) << failed.stderr_text;
  EXPECT_EQ(failing.Snapshot(), unsorted);

  // A node with a caller refuses the batch too.
  MaintenanceBbs busy(Users());
  busy.WriteNodeDirectory();
  std::vector<b::NodeRecord> nodes(3);
  nodes[1].user_name = "MARY";
  busy.Write("BBS/BKSYS/NODEINFO.DAT", b::NodeInfo(nodes));
  const brmk::test::HeadlessRun refused = RunBrmksm(busy, "/SORT01");
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_NE(refused.stderr_text.find("ALL Nodes must be down"), std::string::npos);
}

TEST(MaintenanceProgram, AUserAddedInEditUsersIsFoundByNameBackAtTheMainMenu) {
  MaintenanceBbs bbs(Users(3));
  bbs.WriteNodeDirectory();
  // Edit Users from the listing, Alt+A, a name, back to the menu (which rebuilds the index),
  // then the name typed at the name prompt.
  const brmk::test::HeadlessRun run =
      RunBrmksm(bbs, "",
                "{wait 1}a{wait 2}{Enter}{wait 2}{A-a}{wait 1}new guy{Enter}{wait 1}{Esc}{wait 100}"
                "a{wait 2}{Esc}{wait 2}NEW GUY{Enter}{wait 2}{dump}");
  ASSERT_FALSE(run.dumps.empty());
  const brmk::test::ScreenDump form = brmk::test::ParseScreenDump(run.dumps.front());
  EXPECT_EQ(form.TextAt(5, 20, 7), "NEW GUY") << run.dumps.front();
  EXPECT_EQ(form.TextAt(5, 62, 14), "    4 of     4");
  const b::Bytes n_index = bbs.Read("BBS/IDX/QXPNDX.N");
  ASSERT_EQ(n_index.size(), 27u);
  EXPECT_EQ(GetInt16(n_index.data()), 4);
}

TEST(MaintenanceProgram, TheNextStartFinishesAnUnfinishedRewrite) {
  MaintenanceBbs bbs(Users());
  bbs.WriteNodeDirectory();
  bbs.Write("BBS/USERS.$$$", b::Bytes(400, 'n'));
  const std::string journal =
      "BRMK REPLACEMENT JOURNAL 1\n"
      "PLANNED\tC:\\BBS\\USERS.$$$\tC:\\BBS\\USERS\t\n"
      "REPLACE\tC:\\BBS\\USERS.$$$\tC:\\BBS\\USERS\t\n"
      "END\n";
  bbs.Write("BBS/USERS.JNL", b::Bytes(journal.begin(), journal.end()));
  const brmk::test::HeadlessRun run = RunBrmksm(bbs, "", "{wait 100}{Esc}");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(bbs.Read("BBS/USERS"), b::Bytes(400, 'n'));
  EXPECT_FALSE(bbs.dir().Exists("BBS/USERS.JNL"));
  EXPECT_NE(run.stderr_text.find("was finished: 1 more file(s) put in place"), std::string::npos)
      << run.stderr_text;
}

// --- Killed at random moments -----------------------------------------------------------------

// The files a pack or sort keeps in step.
const std::vector<std::string> kUserFiles = {"BBS/USERS", "BBS/QXUSERS.INF",
                                             "BBS/SIGUSR/sig0000.usr", "BBS/SIGUSR/sig0001.usr"};

std::vector<std::string> IndexFiles() {
  std::vector<std::string> files;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    files.push_back(std::string("BBS/IDX/QXPNDX.") + letter);
  }
  return files;
}

pid_t StartBatch(const MaintenanceBbs& bbs, const std::string& option_string) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(bbs.Host("BBS/NODE1").c_str()) != 0) {
      _exit(126);
    }
    setenv("BRMK_CONSOLE", "headless", 1);
    setenv("BRMK_KEYS", "", 1);
    setenv("BRMK_DRIVES", ("C=" + bbs.dir().path()).c_str(), 1);
    const std::string path = BRMKSM_PATH;
    execl(path.c_str(), path.c_str(), option_string.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Which of the two states a file is in: 0 the old, 1 the new, 2 either (the operation does not
// change it), -1 neither (torn).
int StateOf(const b::Bytes& bytes, const b::Bytes& old_bytes, const b::Bytes& new_bytes) {
  if (old_bytes == new_bytes) {
    return bytes == old_bytes ? 2 : -1;
  }
  return bytes == old_bytes ? 0 : bytes == new_bytes ? 1 : -1;
}

// Runs `option_string` killed at random moments, and checks that every one of `stepped` is
// whole, and that after the next start they are all the old ones or all the new ones.
void KillAtRandomMoments(const std::string& option_string,
                         const std::vector<std::string>& stepped) {
  MaintenanceBbs bbs(Users(300), /*in_memory=*/true);
  bbs.WriteNodeDirectory();
  for (const std::string& index : IndexFiles()) {
    bbs.Write(index, b::Bytes(27, 'x'));  // an older set
  }
  const Snapshot before = bbs.Snapshot();
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(StartBatch(bbs, option_string), &status, 0);
  const auto run_micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count();
  ASSERT_EQ(status, 0) << option_string;
  const Snapshot after = bbs.Snapshot();
  ASSERT_NE(after.at(stepped.front()), before.at(stepped.front()));

  std::mt19937 random(20240611);
  // Most of the moments fall inside the run. A run that ended before its moment came shows that
  // runs are now quicker than the first one measured (warm files, a machine less loaded), and
  // the later moments are drawn from a shorter time.
  long long latest_moment = run_micros * 3 / 4;
  int killed_midway = 0;
  for (int run = 0; run < 50; ++run) {
    bbs.Restore(before);
    const pid_t pid = StartBatch(bbs, option_string);
    std::uniform_int_distribution<long long> delay(0, latest_moment);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      ++killed_midway;
    } else {
      latest_moment = std::max(latest_moment * 3 / 4, 1LL);
    }
    const std::string context = option_string + " run " + std::to_string(run);

    const Snapshot killed = bbs.Snapshot();
    for (const std::string& file : stepped) {
      EXPECT_NE(StateOf(killed.at(file), before.at(file), after.at(file)), -1)
          << context << ": " << file << " is torn";
    }
    for (const char* backup : {"BBS/USERS.BAK", "BBS/QXUSERS.BAK"}) {
      if (killed.contains(backup) && after.contains(backup)) {
        EXPECT_EQ(killed.at(backup), after.at(backup)) << context << ": " << backup;
      }
    }

    // The next start finishes what the run left.
    const brmk::test::HeadlessRun next = RunBrmksm(bbs, "", "{wait 100}{Esc}");
    EXPECT_EQ(next.exit_status, 0) << context << next.stderr_text;
    const Snapshot restarted = bbs.Snapshot();
    const int state = StateOf(restarted.at(stepped.front()), before.at(stepped.front()),
                              after.at(stepped.front()));
    EXPECT_NE(state, -1) << context;
    for (const std::string& file : stepped) {
      const int file_state = StateOf(restarted.at(file), before.at(file), after.at(file));
      EXPECT_TRUE(file_state == state || file_state == 2)
          << context << ": " << file << " is out of step after the next start";
    }
    EXPECT_FALSE(restarted.contains("BBS/USERS.JNL")) << context;
  }
  EXPECT_GT(killed_midway, 20) << option_string << ": most runs must be killed before their end";
}

TEST(MaintenanceCrash, APackKilledAtAnyMomentLeavesTheFilesInStep) {
  std::vector<std::string> stepped = kUserFiles;
  for (const std::string& index : IndexFiles()) {
    stepped.push_back(index);
  }
  KillAtRandomMoments("/PACK", stepped);
}

TEST(MaintenanceCrash, ASortKilledAtAnyMomentLeavesTheFilesInStep) {
  std::vector<std::string> stepped = kUserFiles;
  for (const std::string& index : IndexFiles()) {
    stepped.push_back(index);
  }
  KillAtRandomMoments("/SORT01 1", stepped);
}

TEST(MaintenanceCrash, AnIndexBuildKilledAtAnyMomentLeavesWholeFiles) {
  KillAtRandomMoments("/INDEX", IndexFiles());
}

}  // namespace
}  // namespace brmk::brmksm
