#pragma once
// A small BBS in a temporary directory that stands for drive C: (BRMK_DRIVES is set for the
// life of the object, and the current directory is put back afterwards):
//   C:\BBS\NODE1\SRCONFIG, C:\BBS\USERS (3 users), C:\BBS\QXUSERS.INF,
//   C:\BBS\SIGS\SIG0000.@@@ (3 conferences of 300 bytes) with .sec, C:\BBS\LST\SIG0000.lst,
//   C:\BBS\BKSYS\SIGS.DAT (2 SIGs) and NODEINFO.DAT (3 idle nodes).

#include <map>
#include <string>

#include "tests/support/bbs_builders.h"
#include "tests/support/temp_dir.h"

namespace brmk::brmksm::test {

class SmallBbs {
 public:
  explicit SmallBbs(brmk::test::TempDir::Place place = brmk::test::TempDir::Place::kDefault);
  ~SmallBbs();

  const brmk::test::TempDir& dir() const { return dir_; }
  // The host path of a path under C:\ ("BBS/NODE1").
  std::string Host(const std::string& relative) const { return dir_.Path(relative); }
  // The SRCONFIG lines of this BBS, by line number.
  static std::map<int, std::string> SrconfigLines();
  // Rewrites C:\BBS\NODE1\SRCONFIG.
  void WriteSrconfig(const std::map<int, std::string>& lines, int line_count = 222) const;
  // Reads SRCONFIG into Program().config (after a fresh program state) and changes to C:\BBS.
  void LoadIntoProgram() const;

 private:
  brmk::test::TempDir dir_;
  std::string saved_directory_;
};

}  // namespace brmk::brmksm::test
