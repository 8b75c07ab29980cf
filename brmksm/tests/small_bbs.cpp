/*
 * Lays out a complete little BBS on disk with the test builders and makes it drive C: for as long
 * as the object lives. The SRCONFIG lines name, as DOS paths, the same files that the constructor
 * writes under host paths, so a path changed in one place must be changed in the other.
 * LoadIntoProgram depends on the drive mapping the constructor has set, and starts from a fresh
 * program state each time.
 */
#include "brmksm/tests/small_bbs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "brmksm/program/program_state.h"
#include "common/dos_path.h"
#include "common/srconfig.h"

namespace brmk::brmksm::test {

namespace b = brmk::builders;

SmallBbs::SmallBbs(brmk::test::TempDir::Place place)
    : dir_(place), saved_directory_(std::filesystem::current_path().string()) {
  setenv("BRMK_DRIVES", ("C=" + dir_.path()).c_str(), 1);
  WriteSrconfig(SrconfigLines());
  std::string users;
  for (int i = 1; i <= 3; ++i) {
    b::UserFields user;
    user.name = "USER " + std::to_string(i);
    user.extended_record = i;
    const b::Bytes record = b::UsersRecord(user);
    users.append(record.begin(), record.end());
  }
  dir_.WriteFile("BBS/USERS", users);
  // One blank record of 400 bytes for each of the three users; the count has to match USERS.
  dir_.WriteFile("BBS/QXUSERS.INF", std::string(3 * 400, ' '));
  std::vector<Conference> conferences(3);
  conferences[0].name = "MAIN";
  dir_.WriteBytes("BBS/SIGS/SIG0000.@@@", b::SigFile(conferences, 300));
  dir_.WriteBytes("BBS/SIGS/SIG0000.sec", b::ConferenceBitMap(3, {0, 2}));
  dir_.WriteFile("BBS/LST/SIG0000.lst", b::TextLines({"Main Board", "Chat", "Files"}));
  dir_.WriteBytes("BBS/BKSYS/SIGS.DAT", b::SigList({"Main", "Second"}));
  dir_.WriteBytes("BBS/BKSYS/NODEINFO.DAT", b::NodeInfo(std::vector<b::NodeRecord>(3)));
}

SmallBbs::~SmallBbs() {
  ResetProgram();
  // This body runs before dir_ is destroyed, so the process has left the temporary directory by
  // then.
  std::filesystem::current_path(saved_directory_);
  unsetenv("BRMK_DRIVES");
}

std::map<int, std::string> SmallBbs::SrconfigLines() {
  return {{1, "SMALL BBS"},
          {3, "C:\\BBS"},
          {59, "1"},
          {135, "C:\\BBS\\"},
          {154, "C:\\BBS\\QXUSERS.INF"},
          {170, "C:\\BBS\\SIGS\\SIG0000.@@@"},
          {171, "C:\\BBS\\LST\\SIG0000.lst"},
          {172, "C:\\BBS\\USERS"},
          {216, "C:\\BBS\\BKSYS\\SIGS.DAT"},
          {222, "C:\\BBS\\BKSYS\\"}};
}

void SmallBbs::WriteSrconfig(const std::map<int, std::string>& lines, int line_count) const {
  dir_.WriteFile("BBS/NODE1/SRCONFIG", b::SrconfigText(lines, line_count));
}

void SmallBbs::LoadIntoProgram() const {
  ResetProgram();
  ASSERT_EQ(ReadMaintenanceConfig("C:\\BBS\\NODE1\\SRCONFIG", Program().config).status,
            SrconfigStatus::kOk);
  ASSERT_EQ(ChangeDosDirectory("C:\\BBS"), 0);
}

}  // namespace brmk::brmksm::test
