#pragma once
// A BBS for the Edit Users tests: the small BBS of small_bbs.h with users, QXUSERS.INF records
// and user index files of the test's own, and the program state loaded as the main menu leaves
// it for Edit Users (SIG data, user files open for editing, the editing attributes).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "brmksm/tests/small_bbs.h"
#include "tests/support/bbs_builders.h"

namespace brmk::brmksm::test {

// User i (1-based) is "USER i" of "CITY i", security level 10 + i, called on 95-01-01, with
// its own QXUSERS.INF record i.
builders::UserFields NumberedUser(int i);

class EditUsersBbs {
 public:
  explicit EditUsersBbs(const std::vector<builders::UserFields>& users,
                        brmk::test::TempDir::Place place = brmk::test::TempDir::Place::kDefault);
  explicit EditUsersBbs(int user_count,
                        brmk::test::TempDir::Place place = brmk::test::TempDir::Place::kDefault);
  ~EditUsersBbs();

  // Writes the index file of a letter: (record number, name) entries.
  void WriteIndex(char letter, const std::vector<std::pair<int, std::string>>& entries) const;
  // Puts a caller on node 1.
  void NodeInUse() const;
  // Loads the program state; the current record becomes `current`.
  void Load(std::int32_t current = 1, bool monochrome = false) const;

  // Record r (1-based) of USERS, QXUSERS.INF, and the whole of a file.
  builders::Bytes UsersRecord(int record) const;
  builders::Bytes QxRecord(int record) const;
  builders::Bytes File(const std::string& relative) const;

  const SmallBbs& small() const { return bbs_; }

 private:
  SmallBbs bbs_;
};

// The program-wide state of the editors, the form and the searches put back to their start.
void ResetEditUsersState();

// Runs `action` in a second process (another program on the BBS: a node, or another brmksm) and
// waits for it. False when the action failed there (it returns false) or the process did not end
// normally.
bool InAnotherProcess(const std::function<bool()>& action);

}  // namespace brmk::brmksm::test
