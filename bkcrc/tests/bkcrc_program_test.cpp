// The bkcrc executable run as cron runs it, without any terminal: a SIG file, message bases on a
// mapped drive, bkcrc.dat, the screen output and the exit status checked byte for byte.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_driver.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// How bkcrc runs in `dir`, as cron runs it: in a session of its own, without any terminal,
// standard input /dev/null; drive C: mapped to `dir`, and BRMK_FAULT set to `faults` when it is
// not empty.
brmk::test::ProgramOptions BkcrcOptions(const fs::path& dir, const std::string& faults = "") {
  brmk::test::ProgramOptions options;
  options.working_dir = dir.string();
  options.extra_env = {{"BRMK_DRIVES", "C=" + dir.string()}};
  if (!faults.empty()) {
    options.extra_env["BRMK_FAULT"] = faults;
  }
  options.own_session = true;
  options.timeout_seconds = 20;
  return options;
}

brmk::test::HeadlessRun RunBkcrc(const fs::path& dir, const std::vector<std::string>& args,
                                 const std::string& faults = "") {
  std::vector<std::string> argv = {BKCRC_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return brmk::test::RunProgram(argv, BkcrcOptions(dir, faults));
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
  void SetUp() override { fs::create_directories(dir_ / "bbs" / "msgs"); }

  // The line after a message about a path that leads nowhere: the host path that was tried, and
  // the drive mapping (drive C: is the test directory).
  std::string HostPathTried(const fs::path& host_path) const {
    return "  host path tried: " + host_path.string() + " (BRMK_DRIVES=C=" + dir_.string() + ")\n";
  }

  brmk::test::TempDir temp_;
  const fs::path dir_ = temp_.path();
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

  const brmk::test::HeadlessRun run = RunBkcrc(dir_, {"C:\\BBS\\SIG0000.@@@"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.stdout_text, kClear + Progress("General Chat") + Progress("Tech") +
                                 Progress("Missing base") + Progress("Empty") +
                                 Progress("General again") + "\nMesages Processed: 8 \n");
  // The base that could not be read is named, with the host path tried, and adds no entries.
  EXPECT_EQ(run.stderr_text,
            "bkcrc: cannot read the message base \"C:\\BBS\\MSGS\\MISSING.MSG\" of conference "
            "\"Missing base\": File not found (error 53)\n" +
                HostPathTried(dir_ / "bbs" / "msgs" / "MISSING.MSG"));
  std::vector<std::uint32_t> expected = general;
  expected.insert(expected.end(), tech.begin(), tech.end());
  expected.insert(expected.end(), general.begin(), general.end());
  EXPECT_EQ(ReadFile(dir_ / "BKCRC.DAT"), LittleEndian(expected));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
      << "the index and bbs/, no other index or work file beside them";
  // The indexer never creates a message base.
  EXPECT_FALSE(fs::exists(dir_ / "bbs" / "msgs" / "MISSING.MSG"));

  // A second run over the same files gives the same bytes.
  const std::string first = ReadFile(dir_ / "BKCRC.DAT");
  EXPECT_EQ(RunBkcrc(dir_, {"C:\\BBS\\SIG0000.@@@"}).stdout_text, run.stdout_text);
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
  const brmk::test::HeadlessRun run = RunBkcrc(dir_, {" \t sig0001.@@@"});
  EXPECT_EQ(run.stdout_text, kClear + Progress("Whole, and a longer name") + Progress("Tail") +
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
    const brmk::test::HeadlessRun run = RunBkcrc(dir_, {"SIG0002.@@@"});
    EXPECT_EQ(run.exit_status, 0) << test.what;
    EXPECT_EQ(run.stdout_text, test.output + "\nMesages Processed: 0 \n") << test.what;
    ASSERT_TRUE(fs::exists(dir_ / "bkcrc.dat")) << test.what;
    EXPECT_EQ(fs::file_size(dir_ / "bkcrc.dat"), 0u) << test.what;
    fs::remove(dir_ / "bkcrc.dat");
  }
}

// bkcrc.dat is replaced only by a run that succeeded: a SIG file that cannot be read, or an
// index that cannot be written, leaves the old one as it was and ends with status 1, saying so.
TEST_F(BkcrcProgramTest, AFailedRunLeavesTheOldIndexAsItWas) {
  std::vector<std::uint32_t> crcs;
  WriteFile(dir_ / "bbs" / "A.MSG", MessageBase({2, 4, 3}, crcs, 5));
  WriteFile(dir_ / "SIG0003.@@@", SigFile(300, {Record(300, "C:\\BBS\\A.MSG", "First"),
                                                Record(300, "C:\\BBS\\A.MSG", "Second")}));
  struct Case {
    const char* what;
    std::string faults;
    std::string message;  // the start of what standard error says
  };
  // The reads of a run: the SIG file's header, conference 1, the base (one read that gets it
  // whole and one that finds its end), conference 2, the base.
  const Case cases[] = {
      {"the SIG file cannot be opened", "open:75:0:1", "bkcrc: cannot read the SIG file"},
      {"the SIG file's header cannot be read", "read:57", "bkcrc: cannot read the SIG file"},
      {"a conference record cannot be read", "read:57:1:1", "bkcrc: cannot read the SIG file"},
      {"the last conference record cannot be read", "read:57:4:1",
       "bkcrc: cannot read the SIG file"},
      {"the work file cannot be made", "create:70", "bkcrc: cannot write bkcrc.dat"},
      {"the directory is full", "create:67", "bkcrc: cannot write bkcrc.dat"},
      {"the disk is full", "write:61", "bkcrc: cannot write bkcrc.dat"},
      {"the work file cannot be synced", "sync:25", "bkcrc: cannot write bkcrc.dat"},
      {"the work file cannot take the old one's place", "rename:75",
       "bkcrc: cannot write bkcrc.dat"},
  };
  for (const Case& test : cases) {
    WriteFile(dir_ / "bkcrc.dat", "a good old index");
    const brmk::test::HeadlessRun run = RunBkcrc(dir_, {"SIG0003.@@@"}, test.faults);
    EXPECT_EQ(run.exit_status, 1) << test.what;
    EXPECT_EQ(run.stderr_text.rfind(test.message, 0), 0u) << test.what << ": " << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("the old bkcrc.dat is left as it was\n"), std::string::npos)
        << test.what << ": " << run.stderr_text;
    EXPECT_EQ(run.stdout_text.find("Mesages Processed"), std::string::npos) << test.what;
    EXPECT_EQ(ReadFile(dir_ / "bkcrc.dat"), "a good old index") << test.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3)
        << test.what << ": bbs/, the SIG file and the index, no work file";
  }
  // Without a fault the same run replaces it.
  const brmk::test::HeadlessRun run = RunBkcrc(dir_, {"SIG0003.@@@"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.stderr_text, "");
  std::vector<std::uint32_t> twice = crcs;
  twice.insert(twice.end(), crcs.begin(), crcs.end());
  EXPECT_EQ(ReadFile(dir_ / "bkcrc.dat"), LittleEndian(twice));
}

// Under a file-size limit (ulimit -f) the write that passes it fails: the run ends with status 1
// and its message, not by the signal with its work file left behind.
TEST_F(BkcrcProgramTest, AFileSizeLimitFailsTheRunAndLeavesTheOldIndex) {
  std::vector<std::uint32_t> crcs;
  WriteFile(dir_ / "bbs" / "A.MSG", MessageBase(std::vector<int>(1000, 2), crcs, 9));
  WriteFile(dir_ / "SIG0006.@@@", SigFile(300, {Record(300, "C:\\BBS\\A.MSG", "Many")}));
  WriteFile(dir_ / "bkcrc.dat", "a good old index");
  // 4,000 bytes of index against a limit of 512 (one block of the shell's ulimit).
  const brmk::test::HeadlessRun run = brmk::test::RunProgram(
      {"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\" SIG0006.@@@", BKCRC_PATH}, BkcrcOptions(dir_));
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text.rfind("bkcrc: cannot write bkcrc.dat (bkcrc.$$$: Disk is full", 0), 0u)
      << run.stderr_text;
  EXPECT_EQ(ReadFile(dir_ / "bkcrc.dat"), "a good old index");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3)
      << "bbs/, the SIG file and the index, no work file";
}

// A base whose read fails is named and keeps the entries of the messages before the failure;
// the run goes on with the next conference.
TEST_F(BkcrcProgramTest, ABaseThatFailsToReadIsNamedAndTheRunGoesOn) {
  std::vector<std::uint32_t> big;
  std::vector<int> blocks(90, 32);  // 360 KB: more than one read
  WriteFile(dir_ / "bbs" / "BIG.MSG", MessageBase(blocks, big, 6));
  std::vector<std::uint32_t> small;
  WriteFile(dir_ / "bbs" / "SMALL.MSG", MessageBase({3}, small, 7));
  WriteFile(dir_ / "SIG0004.@@@", SigFile(300, {Record(300, "C:\\BBS\\BIG.MSG", "Big"),
                                                Record(300, "C:\\BBS\\SMALL.MSG", "Small")}));
  // Reads: the SIG header, conference 1, the base's first block and then its second.
  const brmk::test::HeadlessRun run = RunBkcrc(dir_, {"SIG0004.@@@"}, "read:57:3:1");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.stderr_text,
            "bkcrc: cannot read the message base \"C:\\BBS\\BIG.MSG\" of conference \"Big\": "
            "Device I/O error (error 57)\n");
  const std::string index = ReadFile(dir_ / "bkcrc.dat");
  ASSERT_EQ(index.size() % 4, 0u);
  const std::size_t kept = index.size() / 4 - 1;
  ASSERT_GT(kept, 0u);
  ASSERT_LT(kept, big.size());
  std::vector<std::uint32_t> expected(big.begin(), big.begin() + static_cast<std::ptrdiff_t>(kept));
  expected.push_back(small[0]);
  EXPECT_EQ(index, LittleEndian(expected));
  EXPECT_NE(run.stdout_text.find("\nMesages Processed: " + std::to_string(kept + 1) + " \n"),
            std::string::npos)
      << run.stdout_text;
}

// The path field counts up to its first NUL byte, as DOS opened it; names and paths from the SIG
// file reach the terminal as CP437 glyphs, so that a control code in them cannot act on it.
TEST_F(BkcrcProgramTest, PathsEndAtANulAndNamesAreShownAsGlyphs) {
  std::vector<std::uint32_t> crcs;
  WriteFile(dir_ / "bbs" / "A.MSG", MessageBase({2}, crcs, 8));
  std::string with_nul = Record(300, "C:\\BBS\\A.MSG", "Caf\x82 \x1b]0;title\x07");
  with_nul[12] = '\0';  // "C:\BBS\A.MSG" then NUL and other bytes
  with_nul.replace(13, 5, "JUNK!");
  std::string missing = Record(300, "C:\\BBS\\NO\x1b[2J.MSG", "Esc\x1b[2J");
  WriteFile(dir_ / "SIG0005.@@@", SigFile(300, {with_nul, missing}));
  const brmk::test::HeadlessRun run = RunBkcrc(dir_, {"SIG0005.@@@"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.stdout_text, kClear + Progress("Café ←]0;title•") + Progress("Esc←[2J") +
                                 "\nMesages Processed: 1 \n");
  EXPECT_EQ(run.stderr_text,
            "bkcrc: cannot read the message base \"C:\\BBS\\NO←[2J.MSG\" of conference "
            "\"Esc←[2J\": File not found (error 53)\n" +
                HostPathTried(dir_ / "bbs" / "NO←[2J.MSG"));
  EXPECT_EQ(ReadFile(dir_ / "bkcrc.dat"), LittleEndian(crcs));
}

TEST_F(BkcrcProgramTest, UsageScreenForANameThatFindsNoFile) {
  WriteFile(dir_ / "bkcrc.dat", "kept");
  fs::create_directories(dir_ / "SIGDIR.@@@");
  const std::vector<std::vector<std::string>> command_lines = {
      {}, {"   "}, {"NOSUCH.@@@"}, {"SIGDIR.@@@"}};
  for (const auto& args : command_lines) {
    const std::string shown = args.empty() ? "(none)" : args[0];
    const brmk::test::HeadlessRun run = RunBkcrc(dir_, args);
    EXPECT_EQ(run.exit_status, 2) << shown;
    EXPECT_EQ(run.stdout_text, kUsage) << shown;
    EXPECT_NE(run.stderr_text.find("bkcrc: "), std::string::npos) << shown;
    if (args.size() == 1 && args[0] != "   ") {
      EXPECT_NE(run.stderr_text.find(HostPathTried(dir_ / args[0])), std::string::npos)
          << run.stderr_text;
    }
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
  const brmk::test::HeadlessRun run = RunBkcrc(dir_, {host_path});
  EXPECT_EQ(run.stdout_text, kClear + Progress("Long") + "\nMesages Processed: 2 \n");
  EXPECT_EQ(ReadFile(dir_ / "bkcrc.dat"), LittleEndian(crcs));
}

}  // namespace
