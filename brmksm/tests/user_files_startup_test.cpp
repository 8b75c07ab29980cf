// Start-up against user files and SIG files that cannot be used, with the brmksm program run as
// a child on the headless console: the SIG user file is never cut, and is left alone when the
// figures that address it make no sense; a USERS that does not exist is a configuration fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "brmksm/tests/small_bbs.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;
using brmk::test::HeadlessRun;

// The SIG user file of the small BBS: 3 users of a SIG of 3 conferences, 16-byte records.
constexpr char kSigUsers[] = "BBS/BKSYS/sig0000.usr";
constexpr char kSigFile[] = "BBS/SIGS/SIG0000.@@@";

// Bytes in which a cut, a shift or a zero fill would show: 7, 20, 33 and so on, modulo 256. As 13
// is odd, no value repeats within 256 bytes, and the first zero comes at index 157, beyond the
// longest file used here (80 bytes).
b::Bytes Pattern(std::size_t length) {
  b::Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 13 + 7);
  }
  return bytes;
}

class UserFilesStartUpTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so sig_users_ already holds its 48 bytes (3
  // users of 16) when they are written.
  UserFilesStartUpTest() { bbs_.dir().WriteBytes(kSigUsers, sig_users_); }

  // The child starts in the node directory, where SRCONFIG is. `env` is a copy, and the drive
  // mapping set here replaces one the caller may have passed.
  HeadlessRun Run(const std::string& script, std::map<std::string, std::string> env = {}) {
    env["BRMK_DRIVES"] = "C=" + bbs_.dir().path();
    return brmk::test::RunHeadless({BRMKSM_PATH}, "{wait 1}" + script, bbs_.Host("BBS/NODE1"), env);
  }

  // Starts from the standard lines each time, so just the one line differs and an earlier SetLine
  // does not add up with this one.
  void SetLine(int line, const std::string& value) const {
    std::map<int, std::string> lines = test::SmallBbs::SrconfigLines();
    lines[line] = value;
    bbs_.WriteSrconfig(lines);
  }

  test::SmallBbs bbs_;
  const b::Bytes sig_users_ = Pattern(3 * 16);
};

TEST_F(UserFilesStartUpTest, ASigFileThatCannotAddressTheSigUserFileLeavesItAlone) {
  const b::Bytes whole_sig_file = bbs_.dir().ReadBytes(kSigFile);
  const struct {
    const char* what;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"deleted", [&] { std::filesystem::remove(bbs_.Host(kSigFile)); }, "it does not exist."},
      {"empty", [&] { bbs_.dir().WriteBytes(kSigFile, {}); }, "no usable record length."},
      {"half written",
       [&] {
         // 451 bytes are more than one record of 300 and less than two, so the file stops partway
         // through a conference.
         bbs_.dir().WriteBytes(kSigFile,
                               b::Bytes(whole_sig_file.begin(), whole_sig_file.begin() + 451));
       },
       "it ends inside a conference record."},
      {"record length 0",
       [&] {
         b::Bytes bytes = whole_sig_file;
         bytes[0] = bytes[1] = 0;
         bbs_.dir().WriteBytes(kSigFile, bytes);
       },
       "no usable record length."},
      {"record length 1",
       [&] {
         b::Bytes bytes = whole_sig_file;
         // The record length is in the first two bytes, low byte first: 1 and 0 make the length 1
         // that the message reports.
         bytes[0] = 1;
         bytes[1] = 0;
         bbs_.dir().WriteBytes(kSigFile, bytes);
       },
       "its record length, 1, is below the 282 bytes of a conference record."},
      {"line 170 names no directory", [&] { SetLine(170, "C:\\BBS\\NOSUCH\\SIG0000.@@@"); },
       "it does not exist."},
  };
  // Both the SIG file and SRCONFIG are put back before each case, since a case may delete or
  // damage either and the next must show only its own fault.
  for (const auto& c : cases) {
    bbs_.dir().WriteBytes(kSigFile, whole_sig_file);
    bbs_.WriteSrconfig(test::SmallBbs::SrconfigLines());
    c.make();
    const HeadlessRun run = Run("{wait 100}{Esc}");
    EXPECT_EQ(run.exit_status, 0) << c.what;
    // The message alone is not enough: the program goes on and ends normally, and the SIG user
    // file must still be byte for byte what the fixture wrote.
    EXPECT_EQ(bbs_.dir().ReadBytes(kSigUsers), sig_users_) << c.what;
    EXPECT_NE(run.stderr_text.find("SIG0000.@@@ cannot be used:\n"), std::string::npos)
        << c.what << ": " << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(c.reason), std::string::npos)
        << c.what << ": " << run.stderr_text;
  }
}

TEST_F(UserFilesStartUpTest, ASigUserFileOfAnotherLayoutIsLeftAlone) {
  // 3 users of 16-byte records, but 40 bytes: the file was written for other figures.
  const b::Bytes uneven = Pattern(40);
  bbs_.dir().WriteBytes(kSigUsers, uneven);
  const HeadlessRun run = Run("{wait 100}{Esc}");
  EXPECT_EQ(run.exit_status, 0);
  // 40 bytes are two records of 16 and 8 bytes over. Extending to 48 would be possible by length
  // alone, so the check is that the remainder stops it.
  EXPECT_EQ(bbs_.dir().ReadBytes(kSigUsers), uneven);
  EXPECT_NE(run.stderr_text.find("The SIG user file C:\\BBS\\BKSYS\\sig0000.usr cannot be used:"),
            std::string::npos)
      << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("not a whole number of its 16-byte records"), std::string::npos)
      << run.stderr_text;
}

TEST_F(UserFilesStartUpTest, TheSigUserFileIsExtendedButNeverCut) {
  const struct {
    const char* what;
    b::Bytes users;  // USERS
    b::Bytes sig_users_before;
    std::size_t length_after;
  } cases[] = {
      // An empty USERS counts as one record: the file of three stays as it is.
      {"empty USERS", {}, Pattern(48), 48},
      {"longer", bbs_.dir().ReadBytes("BBS/USERS"), Pattern(5 * 16), 5 * 16},
      {"shorter", bbs_.dir().ReadBytes("BBS/USERS"), Pattern(16), 48},
  };
  for (const auto& c : cases) {
    bbs_.dir().WriteBytes("BBS/USERS", c.users);
    bbs_.dir().WriteBytes(kSigUsers, c.sig_users_before);
    const HeadlessRun run = Run("{Esc}");
    EXPECT_EQ(run.exit_status, 0) << c.what;
    EXPECT_TRUE(run.stderr_text.empty()) << c.what << ": " << run.stderr_text;
    // What is expected is the old content followed by zeros: one record of 16 bytes for three
    // users grows by 32 zero bytes to 48. No length_after is below the length before, so this
    // resize does not cut; five records for three users stay 80 bytes.
    b::Bytes expected = c.sig_users_before;
    expected.resize(c.length_after, 0);
    EXPECT_EQ(bbs_.dir().ReadBytes(kSigUsers), expected) << c.what;
  }
}

TEST_F(UserFilesStartUpTest, AUsersThatDoesNotExistIsAConfigurationFaultNamingTheHostPath) {
  const std::string host_users = bbs_.Host("BBS/USERS");
  const std::string mapping = " (BRMK_DRIVES=C=" + bbs_.dir().path() + ")";
  // `dos_path` is what the screen shows, `where` what goes to standard error. The latter gives the
  // host path that was tried, except for drive D:, which has no mapping and so no host path to
  // give.
  const struct {
    const char* what;
    std::function<void()> make;
    std::string dos_path;
    std::string where;
  } cases[] = {
      {"deleted", [&] { std::filesystem::remove(host_users); }, "C:\\BBS\\USERS",
       "  host path tried: " + host_users + mapping},
      {"mistyped", [&] { SetLine(172, "C:\\BBS\\USRES"); }, "C:\\BBS\\USRES",
       "  host path tried: " + bbs_.Host("BBS/USRES") + mapping},
      {"no directory", [&] { SetLine(172, "C:\\BBS\\NOWHERE\\USERS"); }, "C:\\BBS\\NOWHERE\\USERS",
       "  host path tried: " + bbs_.Host("BBS/NOWHERE/USERS") + mapping},
      {"unmapped drive", [&] { SetLine(172, "D:\\BBS\\USERS"); }, "D:\\BBS\\USERS",
       "  drive D: is not mapped" + mapping},
  };
  // Read before the first case deletes the file, so that it can be written back for the others.
  const b::Bytes users = bbs_.dir().ReadBytes("BBS/USERS");
  for (const auto& c : cases) {
    bbs_.dir().WriteBytes("BBS/USERS", users);
    bbs_.WriteSrconfig(test::SmallBbs::SrconfigLines());
    c.make();
    // No key is sent: the program has to end by itself, with status 1.
    const HeadlessRun run = Run("");
    EXPECT_EQ(run.exit_status, 1) << c.what;
    const brmk::test::ScreenDump screen = run.Final();
    EXPECT_EQ(screen.TextAt(10, 1, 44), "The user file named on line 172 of SRCONFIG,") << c.what;
    EXPECT_TRUE(screen.Contains(c.dos_path + ", cannot be found.")) << c.what;
    EXPECT_NE(run.stderr_text.find(c.where), std::string::npos)
        << c.what << ": " << run.stderr_text;
    // Looking for the mistyped file must not create it.
    EXPECT_FALSE(bbs_.dir().Exists("BBS/USRES")) << c.what;
    EXPECT_EQ(bbs_.dir().ReadBytes(kSigUsers), sig_users_) << c.what;
  }
}

}  // namespace
}  // namespace brmk::brmksm
