// The Edit Users form when the user files are not what it read: stale index entries, records
// another program cut away, users a node appends meanwhile, files renamed over the open ones,
// SIG files that cannot address the SIG user file, and user files that stay inaccessible. The
// other programs are real second processes, started while the form is open (from the finance
// screen's place, Alt+F); every file is compared byte for byte.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "brmksm/edit_users/edit_users.h"
#include "brmksm/edit_users/find_by_name.h"
#include "brmksm/program/fatal_message.h"
#include "brmksm/program/program_state.h"
#include "brmksm/records/record_access.h"
#include "brmksm/tests/edit_users_bbs.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"
#include "console/console.h"
#include "tests/support/headless_driver.h"

namespace brmk::brmksm {
namespace {

namespace b = brmk::builders;
using test::EditUsersBbs;

constexpr char kUsers[] = "BBS/USERS";
constexpr char kQxUsers[] = "BBS/QXUSERS.INF";
constexpr char kSigUsers[] = "BBS/BKSYS/sig0000.usr";

std::string Padded(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

struct FormRun {
  bool waited = false;
  FormResult result;
  brmk::test::ScreenDump screen;
  std::vector<brmk::test::ScreenDump> dumps;
  std::vector<RecordedTone> tones;
};

// Runs `body` (the form, by default) on the state loaded for Edit Users at record `current`.
FormRun RunOnForm(const EditUsersBbs& bbs, std::int32_t current, const std::string& script,
                  const std::function<FormResult()>& body = RunUserForm) {
  brmk::test::HeadlessSession session(script);
  bbs.Load(current);
  FormRun run;
  run.waited = session.Run([&] { run.result = body(); });
  run.screen = session.Parsed();
  for (const std::string& dump : session.Dumps()) {
    run.dumps.push_back(brmk::test::ParseScreenDump(dump));
  }
  run.tones = session.Tones();
  return run;
}

// The three user files as they are now.
struct UserFiles {
  b::Bytes users, qx, sig;
  explicit UserFiles(const EditUsersBbs& bbs)
      : users(bbs.File(kUsers)), qx(bbs.File(kQxUsers)), sig(bbs.File(kSigUsers)) {}
};

void ExpectUnchanged(const EditUsersBbs& bbs, const UserFiles& before, const std::string& what) {
  EXPECT_EQ(bbs.File(kUsers), before.users) << what;
  EXPECT_EQ(bbs.File(kQxUsers), before.qx) << what;
  EXPECT_EQ(bbs.File(kSigUsers), before.sig) << what;
}

// No automatic registrations (so that a user read and written back leaves every byte as it
// was), and the user files opened once (so that the SIG user file exists at its size).
void Prepare(const EditUsersBbs& bbs) {
  bbs.small().dir().WriteBytes("BBS/SIGS/SIG0000.sec", b::ConferenceBitMap(3, {}));
  RunOnForm(bbs, 1, "{Esc}");
  ResetProgram();
}

std::size_t ErrorTones(const std::vector<RecordedTone>& tones) {
  std::size_t count = 0;
  for (const RecordedTone& tone : tones) {
    count += tone.frequency_hz == 60;  // the last of the error tone's four
  }
  return count;
}

TEST(StaleIndex, EntriesOutsideTheUserFileArePassedOverAndSaidOnce) {
  const struct {
    const char* what;
    std::vector<std::pair<int, std::string>> entries;
    std::int32_t shown;
  } cases[] = {
      // Not found: the last entry read that lies in USERS is shown (record 1 when none).
      {"two stale entries, nothing else", {{99, "SAMUEL"}, {-5, "SAMSON"}}, 1},
      {"a stale entry after a valid one", {{2, "SUE"}, {99, "SAMUEL"}}, 2},
      // Found past a stale entry.
      {"a match after a stale entry", {{-5, "SAMSON"}, {3, "SAMANTHA"}}, 3},
  };
  for (const auto& c : cases) {
    EditUsersBbs bbs(4);
    Prepare(bbs);
    bbs.WriteIndex('S', c.entries);
    const UserFiles before(bbs);
    const FormRun run =
        RunOnForm(bbs, 0, "sam{Enter}{wait 10}{dump}{wait 150}{dump}{Esc}{wait 1}{Esc}", [] {
          return FormResult{FormEnd::kMainMenu, EditUsers()};
        });
    ASSERT_EQ(run.dumps.size(), 2u) << c.what;
    EXPECT_EQ(run.dumps[0].TextAt(12, 6, static_cast<int>(kIndexOutOfDate.size())), kIndexOutOfDate)
        << c.what;
    EXPECT_EQ(run.dumps[1].TextAt(5, 20, 25), Padded("USER " + std::to_string(c.shown), 25))
        << c.what;
    EXPECT_EQ(run.dumps[1].TextAt(5, 62, 14), "    " + std::to_string(c.shown) + " of     4")
        << c.what;
    const bool found = c.shown == 3;
    EXPECT_EQ(ErrorTones(run.tones), found ? 1u : 2u) << c.what << ": said once";
    ExpectUnchanged(bbs, before, c.what);
  }
}

TEST(StaleIndex, TheFormShowsNoRecordOutsideTheFileWhateverCallsIt) {
  for (const std::int32_t current : {99, -5, 0, 5}) {
    EditUsersBbs bbs(4);
    Prepare(bbs);
    const UserFiles before(bbs);
    const FormRun run = RunOnForm(bbs, current, "{wait 1}{dump}{Esc}");
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0].TextAt(5, 62, 14), "    1 of     4") << current;
    ExpectUnchanged(bbs, before, std::to_string(current));
  }
}

TEST(UnreadableUser, ARecordAnotherProgramCutAwayIsNeitherShownAsAnotherNorSaved) {
  // Record 3 of 4 cut away whole, or cut inside.
  for (const int cut_to : {800, 900}) {
    EditUsersBbs bbs(4);
    Prepare(bbs);
    const std::string users = bbs.small().Host(kUsers);
    SubScreens().finance = [&](bool /*reentered*/) {
      EXPECT_TRUE(test::InAnotherProcess([&] { return truncate(users.c_str(), cut_to) == 0; }));
      return ScreenCommand::kNone;
    };
    const b::Bytes users_before = bbs.File(kUsers);
    const UserFiles before(bbs);
    const FormRun run = RunOnForm(bbs, 2, "{A-f}{wait 1}{PgDn}{wait 1}{dump}{Esc}{wait 10}{dump}");
    ASSERT_EQ(run.dumps.size(), 2u) << cut_to;
    const brmk::test::ScreenDump& shown = run.dumps[0];
    EXPECT_EQ(shown.TextAt(5, 62, 14), "    3 of     4") << cut_to;
    EXPECT_EQ(shown.TextAt(5, 20, 25), std::string(25, ' ')) << cut_to << ": not user 2";
    EXPECT_EQ(shown.TextAt(7, 20, 12), std::string(12, ' ')) << cut_to << ": no password";
    EXPECT_EQ(shown.TextAt(22, 5, 63),
              "This user could not be read whole: changes to it are not saved.")
        << cut_to;
    EXPECT_EQ(run.dumps[1].TextAt(22, 5, 60),
              "This user could not be read whole: the change was not saved.")
        << cut_to;
    EXPECT_EQ(bbs.File(kUsers), b::Bytes(users_before.begin(), users_before.begin() + cut_to))
        << cut_to;
    EXPECT_EQ(bbs.File(kQxUsers), before.qx) << cut_to;
    EXPECT_EQ(bbs.File(kSigUsers), before.sig) << cut_to;
  }
}

TEST(UnreadableUser, DeleteIsRefusedToo) {
  EditUsersBbs bbs(4);
  Prepare(bbs);
  const std::string users = bbs.small().Host(kUsers);
  SubScreens().finance = [&](bool /*reentered*/) {
    EXPECT_TRUE(test::InAnotherProcess([&] { return truncate(users.c_str(), 900) == 0; }));
    return ScreenCommand::kNone;
  };
  const b::Bytes users_before = bbs.File(kUsers);
  RunOnForm(bbs, 2, "{A-f}{wait 1}{PgDn}{wait 1}{A-d}{wait 50}");
  EXPECT_EQ(bbs.File(kUsers), b::Bytes(users_before.begin(), users_before.begin() + 900));
}

TEST(UnreadableUser, RegistrationsThatCouldNotBeReadAreNotWrittenOverFromTheConferenceScreen) {
  EditUsersBbs bbs(3);
  Prepare(bbs);
  // User 2 is registered in conferences 0 and 2 and co-SysOp in conference 1 (3 conferences:
  // records of 16 bytes, the registration map at byte 14, the co-SysOp map at byte 15).
  b::Bytes sig = bbs.File(kSigUsers);
  sig[16 + 14] = 0x05;
  sig[16 + 15] = 0x02;
  bbs.small().dir().WriteBytes(kSigUsers, sig);
  const UserFiles before(bbs);
  // Reading user 1 takes three reads (USERS, QXUSERS.INF, its maps); the next user's USERS and
  // QXUSERS.INF records arrive, and every try on its maps fails.
  const FormRun run = RunOnForm(
      bbs, 1, "{A-m}{wait 1}{C-PgDn}{wait 200}{dump}x{wait 1}x{wait 1}{Esc}{wait 1}{dump}", [] {
        InjectFault("read", kDeviceError, 5, kSigUserRetries + 1);
        return RunUserForm();
      });
  ClearFaults();
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[0].TextAt(5, 21, 6), "USER 2");
  EXPECT_EQ(run.dumps[0].TextAt(10, 35, 3), "   ") << "no registration shown";
  EXPECT_EQ(run.dumps[1].TextAt(22, 5, 60),
            "This user could not be read whole: the change was not saved.");
  ExpectUnchanged(bbs, before, "maps not read");
}

// A node of the BBS that registers a caller: under a classic POSIX lock of the new record (as a
// DOS emulator takes it), the record appended to USERS and to QXUSERS.INF.
bool NodeAppendsAUser(const std::string& users_path, const std::string& qx_path,
                      const b::Bytes& record, const b::Bytes& qx_record) {
  for (const auto& [path, bytes] : {std::pair{users_path, record}, std::pair{qx_path, qx_record}}) {
    const int fd = open(path.c_str(), O_RDWR);
    const off_t end = fd < 0 ? -1 : lseek(fd, 0, SEEK_END);
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = end;
    range.l_len = static_cast<off_t>(bytes.size());
    if (end < 0 || fcntl(fd, F_SETLK, &range) != 0 ||
        pwrite(fd, bytes.data(), bytes.size(), end) != static_cast<ssize_t>(bytes.size())) {
      return false;
    }
    range.l_type = F_UNLCK;
    fcntl(fd, F_SETLK, &range);
    close(fd);
  }
  return true;
}

TEST(AddUser, AUserANodeAddedMeanwhileIsNotOverwritten) {
  EditUsersBbs bbs(4);
  Prepare(bbs);
  b::UserFields caller = test::NumberedUser(5);
  caller.name = "NEW CALLER";
  const b::Bytes caller_record = b::UsersRecord(caller);
  b::ExtendedUserFields caller_qx;
  caller_qx.city = "CALLER TOWN";
  const b::Bytes caller_qx_record = b::QxusersRecord(caller_qx);
  SubScreens().finance = [&](bool /*reentered*/) {
    EXPECT_TRUE(test::InAnotherProcess([&] {
      return NodeAppendsAUser(bbs.small().Host(kUsers), bbs.small().Host(kQxUsers), caller_record,
                              caller_qx_record);
    }));
    return ScreenCommand::kNone;
  };
  const UserFiles before(bbs);
  // Alt+A shows the new user as record 5 of 5, taken when the file still held 4.
  const FormRun run =
      RunOnForm(bbs, 2,
                "{A-f}{wait 1}{A-a}{wait 1}{dump}new guy{Enter}{wait 1}{PgUp}{wait 1}"
                "{dump}{PgDn}{wait 1}{dump}");
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_EQ(run.dumps[0].TextAt(5, 62, 14), "    5 of     5");
  EXPECT_EQ(run.dumps[1].TextAt(5, 20, 25), Padded("NEW CALLER", 25));
  EXPECT_EQ(run.dumps[1].TextAt(5, 62, 14), "    5 of     6");
  EXPECT_EQ(run.dumps[2].TextAt(5, 20, 25), Padded("NEW GUY", 25));
  EXPECT_EQ(run.dumps[2].TextAt(5, 62, 14), "    6 of     6");

  const b::Bytes users = bbs.File(kUsers);
  ASSERT_EQ(users.size(), 6u * 400);
  EXPECT_EQ(b::Bytes(users.begin(), users.begin() + 1600), before.users);
  EXPECT_EQ(bbs.UsersRecord(5), caller_record);
  const b::Bytes added = bbs.UsersRecord(6);
  EXPECT_EQ(std::string(added.begin(), added.begin() + 25), Padded("NEW GUY", 25));
  EXPECT_EQ(GetInt16(added.data() + 389), 6) << "its own extended record";
  const b::Bytes qx = bbs.File(kQxUsers);
  ASSERT_EQ(qx.size(), 6u * 400);
  EXPECT_EQ(b::Bytes(qx.begin(), qx.begin() + 1600), before.qx);
  EXPECT_EQ(bbs.QxRecord(5), caller_qx_record);
  // The SIG user file: the four users as they were, the new one's record whole at record 6.
  const b::Bytes sig = bbs.File(kSigUsers);
  ASSERT_EQ(sig.size(), 6u * 16);
  EXPECT_EQ(b::Bytes(sig.begin(), sig.begin() + 64), before.sig);
  EXPECT_EQ(b::Bytes(sig.begin() + 80, sig.end()), b::Bytes(16, 0));
}

// Another program (a pack or sort of another brmksm) writes a new file and renames it over one
// of the user files; the old file stays reachable through a second name to check it.
bool ReplacedWith(const std::string& path, const b::Bytes& bytes) {
  const std::string work = path + ".$$$";
  const int fd = open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const bool written =
      fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return fd >= 0 && close(fd) == 0 && written && rename(work.c_str(), path.c_str()) == 0;
}

TEST(ReplacedFile, AChangeIsNotSavedToAFileRenamedOverTheOpenOneAndTheFilesAreOpenedAgain) {
  const struct {
    const char* file;
    const char* notice;
  } cases[] = {
      {kUsers, "USERS was replaced or cut by another program: the change was not saved."},
      {kQxUsers, "QXUSERS.INF was replaced by another program: the change was not saved."},
      {kSigUsers, "The SIG user file was replaced by another program: change not saved."},
  };
  for (const auto& c : cases) {
    EditUsersBbs bbs(4);
    Prepare(bbs);
    const UserFiles before(bbs);
    const std::string path = bbs.small().Host(c.file);
    ASSERT_EQ(link(path.c_str(), (path + ".old").c_str()), 0);
    // The new file: every byte of the old one inverted (USERS keeps its names, so that the
    // record shown after the move can be told).
    b::Bytes renamed = bbs.File(c.file);
    for (std::size_t i = 0; i < renamed.size(); ++i) {
      if (std::string(c.file) != kUsers || i % 400 >= 25) {
        renamed[i] = static_cast<std::uint8_t>(~renamed[i]);
      }
    }
    SubScreens().finance = [&](bool /*reentered*/) {
      EXPECT_TRUE(test::InAnotherProcess([&] { return ReplacedWith(path, renamed); }));
      return ScreenCommand::kNone;
    };
    const FormRun run =
        RunOnForm(bbs, 2,
                  "{A-f}{wait 1}{Down}{wait 1}{A-c}elsewhere{Enter}{wait 1}{PgDn}{wait 10}{dump}"
                  "{wait 60}{dump}");
    ASSERT_EQ(run.dumps.size(), 2u) << c.file;
    EXPECT_EQ(run.dumps[0].TextAt(22, 5, static_cast<int>(std::string(c.notice).size())), c.notice);
    EXPECT_EQ(run.dumps[1].TextAt(5, 20, 25), Padded("USER 3", 25)) << c.file << ": moved on";
    EXPECT_EQ(bbs.File(c.file), renamed) << c.file;
    const std::map<std::string, b::Bytes> originals = {
        {kUsers, before.users}, {kQxUsers, before.qx}, {kSigUsers, before.sig}};
    for (const auto& [file, bytes] : originals) {
      EXPECT_EQ(bbs.File(file == c.file ? file + ".old" : file), bytes) << c.file << ": " << file;
    }
  }
}

TEST(SigUserFileNotInUse, RegistrationsAreNeitherShownChangedNorWritten) {
  EditUsersBbs bbs(2);
  Prepare(bbs);
  const UserFiles before(bbs);
  std::filesystem::remove(bbs.small().Host("BBS/SIGS/SIG0000.@@@"));
  int conference_screens = 0;
  SubScreens().conferences = [&](bool /*reentered*/) {
    ++conference_screens;
    return ScreenCommand::kNone;
  };
  const FormRun run =
      RunOnForm(bbs, 1,
                "{wait 100}{A-m}{wait 10}{dump}{wait 40}{Down}{wait 1}{Down}{wait 1}"
                "{Down}{wait 1}{Down}{wait 1}{Down}{wait 1}{A-c}99{Enter}{wait 1}{PgDn}");
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0].TextAt(22, 5, 65),
            "Registrations cannot be changed: the SIG files could not be used.");
  EXPECT_EQ(conference_screens, 0);
  EXPECT_EQ(bbs.UsersRecord(1)[107], 99) << "the user itself is saved";
  EXPECT_EQ(bbs.File(kSigUsers), before.sig);
  ASSERT_FALSE(Program().warnings.empty());
  EXPECT_EQ(Program().warnings[0], "The SIG file C:\\BBS\\SIGS\\SIG0000.@@@ cannot be used:");
}

TEST(InaccessibleUserFile, TheFailureScreenEndsTheProgramAndNoRecordIsLeftInPart) {
  const struct {
    const char* what;
    const char* routine;
    int skip;
    const char* keys;
    std::string_view message;
  } cases[] = {
      {"reading", "lock", 0, "", kUsersReadFailure},
      // Add User: QXUSERS.INF is appended first, then the SIG user record, then USERS.
      {"adding, QXUSERS.INF", "write", 0, "{A-a}{wait 1}new guy{Enter}{wait 1}{Esc}",
       kQxUsersFailure},
      {"adding, USERS", "write", 2, "{A-a}{wait 1}new guy{Enter}{wait 1}{Esc}", kUsersWriteFailure},
  };
  for (const auto& c : cases) {
    EditUsersBbs bbs(3);
    Prepare(bbs);
    const UserFiles before(bbs);
    FormRun run = RunOnForm(bbs, 2, c.keys, [&] {
      InjectFault(c.routine, kDiskFull, c.skip);
      const FormResult result = RunUserForm();
      ClearFaults();
      return result;
    });
    EXPECT_FALSE(run.waited) << c.what;
    EXPECT_EQ(run.result.flow.next, Next::kEnd) << c.what;
    EXPECT_EQ(run.result.flow.exit_status, 1) << c.what;
    EXPECT_EQ(ClosingMessage(), std::vector<std::string>{std::string(c.message)}) << c.what;
    std::string grey_on_black;
    for (int column = 1; column <= kScreenColumns; ++column) {
      grey_on_black += "07";
    }
    for (int row = 1; row <= kScreenRows; ++row) {
      const std::string text = row == 12 ? std::string(c.message) : "";
      EXPECT_EQ(run.screen.Text(row), Padded(text, kScreenColumns)) << c.what << " row " << row;
      EXPECT_EQ(run.screen.Attrs(row), grey_on_black) << c.what << " row " << row;
    }
    EXPECT_EQ(Cursor().row, 14) << c.what;
    EXPECT_EQ(bbs.File(kUsers), before.users) << c.what;
    EXPECT_EQ(bbs.File(kQxUsers).size() % 400, 0u) << c.what;
    EXPECT_EQ(bbs.File(kSigUsers).size() % 16, 0u) << c.what;
  }
}

}  // namespace
}  // namespace brmk::brmksm
