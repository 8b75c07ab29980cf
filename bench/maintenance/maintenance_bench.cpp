// Benchmark of brmksm's whole-file operations against copying the same files with `cp`.
//
// A BBS of 32,000 users (every twentieth deleted) with four SIGs and their SIG user files is
// written once. Then, alternating, after one warm-up run of each: brmksm /PACK, brmksm /SORT01
// (the name key, ascending) and brmksm /INDEX, each as the SysOp runs it from cron (a whole
// process, no terminal, the files put back as they were before each run), and `cp` of the files
// the operation reads and rewrites, alone and followed by `sync` of the copies (the operations
// sync every file they write; `cp` does not). The median of each is printed with the ratios
// operation / cp and operation / (cp + sync).
//
// Usage: bench_maintenance BRMKSM [runs] (default 5). It works in a new directory under
// $TMPDIR (or /tmp) and removes it. bench_maintenance --write DIR only writes the BBS into DIR
// (drive C:), for a profiler run by hand in DIR/BBS/NODE1.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/sig_files.h"
#include "tests/support/bbs_builders.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace b = brmk::builders;
using Clock = std::chrono::steady_clock;

constexpr int kUsers = 32000;
constexpr int kSigConferences[] = {21, 8, 5, 12};
constexpr int kSigCount = 4;

std::string SigUserFile(int sig) {
  return "BBS/SIGUSR/sig000" + std::to_string(sig) + ".usr";
}

bool WriteBbs(const fs::path& root) {
  const fs::path bbs = root / "BBS";
  bool ok = b::WriteHostFile(bbs / "NODE1/SRCONFIG",
                             b::SrconfigText({{3, "C:\\BBS"},
                                              {135, "C:\\BBS\\IDX\\"},
                                              {154, "C:\\BBS\\QXUSERS.INF"},
                                              {170, "C:\\BBS\\SIGS\\SIG0000.@@@"},
                                              {171, "C:\\BBS\\SIGS\\SIG0000.lst"},
                                              {172, "C:\\BBS\\USERS"},
                                              {173, "C:\\BBS\\SIGUSR\\sig0000.usr"},
                                              {216, "C:\\BBS\\SIGS.DAT"},
                                              {222, "C:\\BBS\\"}}));
  ok = ok && b::WriteHostFile(bbs / "SIGS.DAT", b::SigList({"MAIN", "PROG", "HAM", "GAME"}));
  ok = ok && b::WriteHostFile(bbs / "NODEINFO.DAT", b::NodeInfo(std::vector<b::NodeRecord>(3)));
  fs::create_directories(bbs / "IDX");
  b::Bytes users;
  b::Bytes qx;
  users.reserve(static_cast<std::size_t>(kUsers) * 400);
  qx.reserve(static_cast<std::size_t>(kUsers) * 400);
  for (int i = 1; i <= kUsers; ++i) {
    b::UserFields user;
    // Names in no order of their record numbers, so that the sort moves every record.
    const int scrambled = static_cast<int>((static_cast<long long>(i) * 7919) % kUsers);
    user.name = std::string(1, static_cast<char>('A' + scrambled % 26)) + "USER " +
                std::to_string(scrambled);
    user.city_state = "CITY " + std::to_string(i % 500) + ", ST";
    user.alias = "ALIAS " + std::to_string(i);
    user.security_level = 10 + i % 90;
    user.last_called = "9" + std::to_string(10000 + i % 50000).substr(1);
    user.deleted = i % 20 == 7 ? 'Y' : 'N';
    user.extended_record = i;
    const b::Bytes record = b::UsersRecord(user);
    users.insert(users.end(), record.begin(), record.end());
    b::ExtendedUserFields extended;
    extended.street1 = std::to_string(i) + " MAIN STREET";
    const b::Bytes qx_record = b::QxusersRecord(extended);
    qx.insert(qx.end(), qx_record.begin(), qx_record.end());
  }
  ok = ok && b::WriteHostFile(bbs / "USERS", users) && b::WriteHostFile(bbs / "QXUSERS.INF", qx);
  for (int sig = 0; sig < kSigCount; ++sig) {
    const int n = kSigConferences[sig];
    ok = ok && b::WriteHostFile(bbs / "SIGS" / brmk::SigFilePath("", sig, ".@@@"),
                                b::SigFile(std::vector<brmk::Conference>(n)));
    b::Bytes sig_users;
    for (int i = 1; i <= kUsers; ++i) {
      const b::Bytes record = b::SigUserRecord(n, {0, i % n}, {});
      sig_users.insert(sig_users.end(), record.begin(), record.end());
    }
    ok = ok && b::WriteHostFile(root / SigUserFile(sig), sig_users);
  }
  return ok;
}

// Runs a program and waits; its exit status, or -1.
int RunProcess(const std::vector<std::string>& argv, const std::string& directory,
               const std::vector<std::string>& extra_env) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string(*entry).rfind("BRMK_", 0) != 0) {
      environment.emplace_back(*entry);
    }
  }
  environment.insert(environment.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  std::vector<char*> env;
  env.reserve(environment.size() + 1);
  for (std::string& entry : environment) {
    env.push_back(entry.data());
  }
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    return -1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Operation {
  const char* name;
  const char* keyword;
  std::vector<std::string> files;  // what it reads and rewrites, for cp
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_maintenance BRMKSM [runs] | --write DIR\n", stderr);
    return 2;
  }
  if (std::string(argv[1]) == "--write") {
    return argc == 3 && WriteBbs(argv[2]) ? 0 : 1;
  }
  const std::string brmksm = fs::absolute(argv[1]).string();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/brmk-maintenance-bench-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path root = pattern;
  const fs::path pristine = root / "pristine";
  const fs::path work = root / "work";
  if (!WriteBbs(pristine)) {
    std::fputs("cannot write the BBS\n", stderr);
    return 1;
  }
  std::vector<std::string> user_files = {"BBS/USERS", "BBS/QXUSERS.INF"};
  for (int sig = 0; sig < kSigCount; ++sig) {
    user_files.push_back(SigUserFile(sig));
  }
  const std::vector<Operation> operations = {
      {"pack", "/PACK", user_files},
      {"sort by name", "/SORT01", {"BBS/USERS"}},
      {"index", "/INDEX", {"BBS/USERS"}},
  };
  auto reset = [&] {
    fs::remove_all(work);
    fs::copy(pristine, work, fs::copy_options::recursive);
  };
  const std::vector<std::string> env = {"BRMK_DRIVES=C=" + work.string()};

  std::printf("%d users, %d SIGs; median of %d runs\n", kUsers, kSigCount, runs);
  std::printf("%-14s %10s %10s %12s %10s %12s\n", "operation", "brmksm ms", "cp ms", "cp+sync ms",
              "/ cp", "/ cp+sync");
  int status = 0;
  for (const Operation& operation : operations) {
    std::vector<double> op_ms;
    std::vector<double> cp_ms;
    std::vector<double> cp_sync_ms;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms up
      reset();
      auto started = Clock::now();
      const int exit_status =
          RunProcess({brmksm, operation.keyword}, (work / "BBS/NODE1").string(), env);
      const double op = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      if (exit_status != 0) {
        std::fprintf(stderr, "brmksm %s ended with status %d\n", operation.keyword, exit_status);
        status = 1;
      }
      reset();
      std::vector<std::string> cp = {"cp"};
      std::vector<std::string> sync = {"sync"};
      fs::create_directories(work / "copy");
      for (const std::string& file : operation.files) {
        cp.push_back((work / file).string());
        sync.push_back((work / "copy" / fs::path(file).filename()).string());
      }
      cp.push_back((work / "copy").string() + "/");
      started = Clock::now();
      RunProcess(cp, work.string(), {});
      const double copied =
          std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      RunProcess(sync, work.string(), {});
      const double synced =
          std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      if (run > 0) {
        op_ms.push_back(op);
        cp_ms.push_back(copied);
        cp_sync_ms.push_back(synced);
      }
    }
    const double op = Median(op_ms);
    const double cp = Median(cp_ms);
    const double cp_sync = Median(cp_sync_ms);
    std::printf("%-14s %10.1f %10.1f %12.1f %10.2f %12.2f\n", operation.name, op, cp, cp_sync,
                op / cp, op / cp_sync);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return status;
}
