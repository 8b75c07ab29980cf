// The bkcrc executable run as the SysOp runs it: a SIG file, message bases on a mapped drive,
// bkcrc.dat and the screen output checked byte for byte.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  std::string output;
  int status = -1;
};

// Runs bkcrc with `args` in `dir`, with drive C: mapped to `dir`; captures standard output.
RunResult RunBkcrc(const fs::path& dir, const std::vector<std::string>& args) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    if (chdir(dir.c_str()) != 0) {
      _exit(126);
    }
    setenv("BRMK_DRIVES", ("C=" + dir.string()).c_str(), 1);
    std::vector<char*> argv;
    std::string program = BKCRC_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  RunResult result;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A conference record of `record_len` bytes naming a message base and a conference.
std::string Record(int record_len, const std::string& base_path, const std::string& name) {
  std::string record(static_cast<std::size_t>(record_len), ' ');
  record.replace(0, base_path.size(), base_path);
  record.replace(40, name.size(), name);
  return record;
}

std::string SigFile(int record_len, const std::vector<std::string>& records,
                    const std::string& tail = "") {
  std::string bytes;
  bytes += static_cast<char>(record_len & 0xFF);
  bytes += static_cast<char>((record_len >> 8) & 0xFF);
  for (const std::string& r : records) {
    bytes += r;
  }
  return bytes + tail;
}

// A message base with messages of the given block counts; the CRCs of the bodies that a scan
// reaches go to `crcs` (the scan stops at the first count outside 2..157).
std::string MessageBase(const std::vector<int>& block_counts, std::vector<std::uint32_t>& crcs,
                        unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(128, 'F');
  bool reached = true;
  for (int blocks : block_counts) {
    std::string header(128, 'h');
    header[9] = static_cast<char>(blocks);
    std::string body(static_cast<std::size_t>(std::max(blocks - 1, 0)) * 128, ' ');
    for (char& c : body) {
      c = static_cast<char>('A' + random() % 26);
    }
    bytes += header + body;
    reached = reached && blocks >= 2 && blocks <= 157;
    if (reached) {
      crcs.push_back(static_cast<std::uint32_t>(
          crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    }
  }
  return bytes;
}

std::string LittleEndian(const std::vector<std::uint32_t>& crcs) {
  std::string bytes;
  for (std::uint32_t crc : crcs) {
    for (int i = 0; i < 4; ++i) {
      bytes += static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
  }
  return bytes;
}

std::string Progress(const std::string& name) {
  return "\x1b[10;20HProcessing: '" + name + "'\n";
}

const std::string kClear = "\x1b[2J\x1b[H";
const std::string kUsage =
    kClear +
    "\x1b[10;5H\x1b[0;31;47mImproper command line to start BKCRC!\x1b[0m\n\n"
    "\x1b[1;33;44mExample - \x1b[1;36;44mBKCRC C:\\BRMK\\BKSYS\\SIG0000.@@@\x1b[0m\n\a\a\a";

class BkcrcProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/bkcrc_program_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "bbs" / "msgs");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(BkcrcProgramTest, IndexesEveryConferenceInRecordOrder) {
  std::vector<std::uint32_t> general, tech;
  // 2, 3 and 157 blocks, then 158 ends the scan of the general base.
  WriteFile(dir_ / "bbs" / "msgs" / "general.msg", MessageBase({2, 3, 157, 158, 2}, general, 1));
  WriteFile(dir_ / "bbs" / "msgs" / "Tech.MSG", MessageBase({5, 2}, tech, 2));
  ASSERT_EQ(general.size(), 3u);
  // Five records: the general base twice, a missing base, a base of the header block alone, and
  // stray tail bytes (fewer than L - 2) that make no record.
  WriteFile(dir_ / "bbs" / "EMPTY.MSG", std::string(128, 'F'));
  WriteFile(dir_ / "bbs" / "SIG0000.@@@",
            SigFile(300,
                    {Record(300, "C:\\BBS\\MSGS\\GENERAL.MSG", "General Chat"),
                     Record(300, "C:\\BBS\\MSGS\\TECH.MSG", "Tech"),
                     Record(300, "C:\\BBS\\MSGS\\MISSING.MSG", "Missing base"),
                     Record(300, "C:\\BBS\\EMPTY.MSG", "Empty"),
                     Record(300, "C:\\BBS\\MSGS\\GENERAL.MSG", "General again")},
                    std::string(297, 'x')));
  // An old index in other letters is replaced, and keeps its spelling.
  WriteFile(dir_ / "BKCRC.DAT", "old contents");

  const RunResult run = RunBkcrc(dir_, {"C:\\BBS\\SIG0000.@@@"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, kClear + Progress("General Chat") + Progress("Tech") +
                            Progress("Missing base") + Progress("Empty") +
                            Progress("General again") + "\nMesages Processed: 8 \n");
  std::vector<std::uint32_t> expected = general;
  expected.insert(expected.end(), tech.begin(), tech.end());
  expected.insert(expected.end(), general.begin(), general.end());
  EXPECT_EQ(ReadFile(dir_ / "BKCRC.DAT"), LittleEndian(expected));
  EXPECT_FALSE(fs::exists(dir_ / "bkcrc.dat")) << "the old index was left beside the new one";
  // The indexer never creates a message base.
  EXPECT_FALSE(fs::exists(dir_ / "bbs" / "msgs" / "MISSING.MSG"));

  // A second run over the same files gives the same bytes.
  const std::string first = ReadFile(dir_ / "BKCRC.DAT");
  EXPECT_EQ(RunBkcrc(dir_, {"C:\\BBS\\SIG0000.@@@"}).output, run.output);
  EXPECT_EQ(ReadFile(dir_ / "BKCRC.DAT"), first);
}

TEST_F(BkcrcProgramTest, TailOfRecordLengthLessTwoIsOneMoreRecord) {
  std::vector<std::uint32_t> crcs;
  WriteFile(dir_ / "bbs" / "A.MSG", MessageBase({2}, crcs, 3));
  // 2 + 300 + 298 bytes = 2 * 300: the tail record holds the path and name, the rest is missing.
  const std::string tail = Record(300, "C:\\BBS\\A.MSG", "Tail").substr(0, 298);
  WriteFile(dir_ / "SIG0001.@@@",
            SigFile(300, {Record(300, "C:\\BBS\\A.MSG", "Whole, and a longer name")}, tail));
  // The command tail keeps its case and loses its leading blanks and tabs.
  const RunResult run = RunBkcrc(dir_, {" \t sig0001.@@@"});
  EXPECT_EQ(run.output, kClear + Progress("Whole, and a longer name") + Progress("Tail") +
                            "\nMesages Processed: 2 \n");
  EXPECT_EQ(ReadFile(dir_ / "bkcrc.dat"), LittleEndian({crcs[0], crcs[0]}));
}

TEST_F(BkcrcProgramTest, NoMessagesGiveAnEmptyIndex) {
  // A record length of 0 means no records; a base of the header block alone has no messages.
  WriteFile(dir_ / "bbs" / "EMPTY.MSG", std::string(128, 'F'));
  struct Case {
    const char* what;
    std::string sig_file;
    std::string output;
  };
  const Case cases[] = {
      {"record length 0", SigFile(0, {}, std::string(600, 'r')), kClear},
      {"negative record length", std::string("\xFF\xFF") + std::string(600, 'r'), kClear},
      {"header block alone", SigFile(300, {Record(300, "C:\\BBS\\EMPTY.MSG", "Empty")}),
       kClear + Progress("Empty")},
  };
  for (const Case& test : cases) {
    WriteFile(dir_ / "SIG0002.@@@", test.sig_file);
    const RunResult run = RunBkcrc(dir_, {"SIG0002.@@@"});
    EXPECT_EQ(run.status, 0) << test.what;
    EXPECT_EQ(run.output, test.output + "\nMesages Processed: 0 \n") << test.what;
    ASSERT_TRUE(fs::exists(dir_ / "bkcrc.dat")) << test.what;
    EXPECT_EQ(fs::file_size(dir_ / "bkcrc.dat"), 0u) << test.what;
    fs::remove(dir_ / "bkcrc.dat");
  }
}

// A SIG file that cannot be read, or an index that cannot be written whole, never replaces the
// old index: the run says so on standard error and ends with status 1.
TEST_F(BkcrcProgramTest, AFailureLeavesTheOldIndex) {
  std::vector<std::uint32_t> crcs;
  WriteFile(dir_ / "A.MSG", MessageBase({2, 3}, crcs, 4));
  WriteFile(dir_ / "SIG0003.@@@", SigFile(300, {Record(300, "C:\\A.MSG", "A")}));
  const char* faults[] = {"read:57", "create:67", "write:61", "sync:57", "rename:75"};
  for (const char* fault : faults) {
    WriteFile(dir_ / "bkcrc.dat", "kept");
    setenv("BRMK_FAULT", fault, 1);
    const RunResult run = RunBkcrc(dir_, {"SIG0003.@@@"});
    unsetenv("BRMK_FAULT");
    EXPECT_EQ(run.status, 1) << fault;
    EXPECT_EQ(ReadFile(dir_ / "bkcrc.dat"), "kept") << fault;
    EXPECT_FALSE(fs::exists(dir_ / "bkcrc.$$$")) << fault;
  }
  EXPECT_EQ(RunBkcrc(dir_, {"SIG0003.@@@"}).status, 0);
  EXPECT_EQ(ReadFile(dir_ / "bkcrc.dat"), LittleEndian(crcs));
}

TEST_F(BkcrcProgramTest, UsageScreenForANameThatFindsNoFile) {
  WriteFile(dir_ / "bkcrc.dat", "kept");
  fs::create_directories(dir_ / "SIGDIR.@@@");
  const std::vector<std::vector<std::string>> command_lines = {
      {}, {"   "}, {"NOSUCH.@@@"}, {"SIGDIR.@@@"}};
  for (const auto& args : command_lines) {
    const std::string shown = args.empty() ? "(none)" : args[0];
    const RunResult run = RunBkcrc(dir_, args);
    EXPECT_EQ(run.status, 0) << shown;
    EXPECT_EQ(run.output, kUsage) << shown;
    EXPECT_EQ(ReadFile(dir_ / "bkcrc.dat"), "kept") << shown;
  }
}

TEST_F(BkcrcProgramTest, AHostPathOf120CharactersNamesTheSigFile) {
  std::vector<std::uint32_t> crcs;
  WriteFile(dir_ / "bbs" / "A.MSG", MessageBase({2, 3}, crcs, 4));
  const fs::path sig_dir = dir_ / std::string(50, 's') / std::string(50, 't');
  fs::create_directories(sig_dir);
  WriteFile(sig_dir / "Sig0000.@@@", SigFile(300, {Record(300, "C:\\BBS\\A.MSG", "Long")}));
  const std::string host_path = (sig_dir / "Sig0000.@@@").string();
  ASSERT_GE(host_path.size(), 120u);
  // Drive C: is the test directory, not the host root.
  const RunResult run = RunBkcrc(dir_, {host_path});
  EXPECT_EQ(run.output, kClear + Progress("Long") + "\nMesages Processed: 2 \n");
  EXPECT_EQ(ReadFile(dir_ / "bkcrc.dat"), LittleEndian(crcs));
}

}  // namespace
