/*
 * Builds the files and the program state that the Edit Users tests run on. The constructor writes
 * USERS and QXUSERS.INF with 400-byte records and resets the editors' state; a test may then add
 * an index file or a caller, set its sub-screen hooks and call Load. The record readers read the
 * file anew each time, so they show what the program or a second process has written since.
 */
#include "brmksm/tests/edit_users_bbs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "brmksm/bbs/sig_data.h"
#include "brmksm/edit_users/edit_users.h"
#include "brmksm/edit_users/edit_users_state.h"
#include "brmksm/fields/field_editing.h"
#include "brmksm/program/program_state.h"

namespace brmk::brmksm::test {

namespace b = brmk::builders;

b::UserFields NumberedUser(int i) {
  b::UserFields user;
  user.name = "USER " + std::to_string(i);
  user.city_state = "CITY " + std::to_string(i);
  user.password = "PW" + std::to_string(i);
  // The remainder keeps the level from 10 to 209, within one byte: user 250 gets 60.
  user.security_level = 10 + i % 200;
  user.times_called = i;
  user.last_called = "950101";
  user.expiration = "960101";
  user.minutes_today = 5;
  user.birth_day_number = 3000;
  user.extended_record = i;
  return user;
}

EditUsersBbs::EditUsersBbs(const std::vector<b::UserFields>& users,
                           brmk::test::TempDir::Place place)
    : bbs_(place) {
  std::string users_bytes;
  std::string qx_bytes;
  for (std::size_t i = 0; i < users.size(); ++i) {
    const b::Bytes record = b::UsersRecord(users[i]);
    users_bytes.append(record.begin(), record.end());
    // This record follows the position in the list, not the user's extended_record, so the caller
    // has to keep the two in step.
    b::ExtendedUserFields qx;
    qx.street1 = "STREET " + std::to_string(i + 1);
    qx.city = "TOWN " + std::to_string(i + 1);
    const b::Bytes qx_record = b::QxusersRecord(qx);
    qx_bytes.append(qx_record.begin(), qx_record.end());
  }
  bbs_.dir().WriteFile("BBS/USERS", users_bytes);
  bbs_.dir().WriteFile("BBS/QXUSERS.INF", qx_bytes);
  ResetEditUsersState();
}

EditUsersBbs::EditUsersBbs(int user_count, brmk::test::TempDir::Place place)
    : EditUsersBbs(
          [user_count] {
            std::vector<b::UserFields> users;
            for (int i = 1; i <= user_count; ++i) {
              users.push_back(NumberedUser(i));
            }
            return users;
          }(),
          place) {}

EditUsersBbs::~EditUsersBbs() {
  // Hooks left in SubScreens may refer to a test's local variables, so they must not outlive it.
  ResetEditUsersState();
}

void EditUsersBbs::WriteIndex(char letter,
                              const std::vector<std::pair<int, std::string>>& entries) const {
  std::string bytes;
  for (const auto& [record, name] : entries) {
    // An entry is 27 bytes: the number in 16 bits, low byte first, then the name cut or padded to
    // 25. Record -5 becomes FB FF.
    bytes += static_cast<char>(record & 0xFF);
    bytes += static_cast<char>((record >> 8) & 0xFF);
    std::string padded = name;
    padded.resize(25, ' ');
    bytes += padded;
  }
  bbs_.dir().WriteFile(std::string("BBS/QXPNDX.") + letter, bytes);
}

void EditUsersBbs::NodeInUse() const {
  std::vector<b::NodeRecord> nodes(3);
  nodes[1].user_name = "SOMEONE CALLING";
  bbs_.dir().WriteBytes("BBS/BKSYS/NODEINFO.DAT", b::NodeInfo(nodes));
}

void EditUsersBbs::Load(std::int32_t current, bool monochrome) const {
  bbs_.LoadIntoProgram();
  ProgramState& state = Program();
  state.monochrome = monochrome;
  state.attributes = EditingAttributes(monochrome);
  // On failure ASSERT_EQ leaves just this function; the test goes on without current_record set to
  // `current`.
  ASSERT_EQ(LoadSigData().next, Next::kMainMenu);
  state.current_record = current;
}

b::Bytes EditUsersBbs::UsersRecord(int record) const {
  const b::Bytes all = File("BBS/USERS");
  // Record 3 starts at byte 800. The file must hold the record whole, as its length is not checked
  // here.
  const auto start = all.begin() + (record - 1) * 400;
  return b::Bytes(start, start + 400);
}

b::Bytes EditUsersBbs::QxRecord(int record) const {
  const b::Bytes all = File("BBS/QXUSERS.INF");
  const auto start = all.begin() + (record - 1) * 400;
  return b::Bytes(start, start + 400);
}

b::Bytes EditUsersBbs::File(const std::string& relative) const {
  return bbs_.dir().ReadBytes(relative);
}

bool InAnotherProcess(const std::function<bool()>& action) {
  const pid_t child = fork();
  if (child == 0) {
    // _exit skips the exit handlers and buffer flushes inherited from the parent. Only success or
    // failure comes back: what the action changes in memory stays in the child.
    _exit(action() ? 0 : 1);
  }
  int status = -1;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

void ResetEditUsersState() {
  // The constructor ends with this reset too, so a test has to set its hooks after building the
  // EditUsersBbs.
  FieldEditor() = {};
  UserForm() = {};
  UserSearch() = {};
  SubScreens() = {};
  ResetProgram();
}

}  // namespace brmk::brmksm::test
