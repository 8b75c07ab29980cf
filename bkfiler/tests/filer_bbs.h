#pragma once
// A small BBS with file areas in a temporary directory that stands for drive C: (BRMK_DRIVES
// is set for the life of the object, and the current directory is put back afterwards):
//   C:\BBS\NODE1\SRCONFIG; C:\BBS\SIGS\SIG0000.@@@ with three conferences:
//     0 "Main": C:\BBS\FILES\MAIN.LST with UTILS.DIR (files in C:\BBS\DL\UTILS\) and GAMES.DIR
//       (C:\BBS\DL\GAMES\), DLPATH list C:\BBS\FILES\MAIN.DLP (C:\BBS\DL\CD\), the public
//       upload DIR C:\BBS\FILES\UPLOAD.DIR (C:\BBS\DL\UP\) and the private one
//       C:\BBS\FILES\PRIVATE.DIR, which does not exist;
//     1 without files; 2 "Other": C:\BBS\FILES\OTHER.LST with OTHER.DIR;
//   C:\BBS\SIGS\SIG0012.@@@ whose conference 3 has C:\BBS\FILES\SIG12.LST with SIG12.DIR.
// Every DIR file holds a header and three entries out of order (DirText). C:\BBS also holds the
// files brmksm needs (USERS with one user, QXUSERS.INF, the SIG list C:\BBS\SIGS.DAT).

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace brmk::bkfiler::test {

struct DirEntryText {
  std::string name, size, date, description;
};

class FilerBbs {
 public:
  FilerBbs();
  ~FilerBbs();
  FilerBbs(const FilerBbs&) = delete;
  FilerBbs& operator=(const FilerBbs&) = delete;

  const brmk::test::TempDir& dir() const { return dir_; }
  // The host path of a path under C:\ ("BBS/NODE1").
  std::string Host(const std::string& relative) const { return dir_.Path(relative); }
  std::string Read(const std::string& relative) const { return dir_.ReadFile(relative); }
  void Write(const std::string& relative, const std::string& bytes) const {
    dir_.WriteFile(relative, bytes);
  }

  // A DIR file: a two-line header, then each entry's file line and one continuation line.
  static std::string DirText(const std::vector<DirEntryText>& entries);
  // The entries of every DIR file of the BBS, in file order, and sorted by name.
  static std::vector<DirEntryText> Entries();
  static std::vector<DirEntryText> EntriesByName();

  // Reads SRCONFIG and the SIG file into Program() (after a fresh program state) and changes to
  // the node directory, as the start-up does.
  void LoadIntoProgram() const;

 private:
  brmk::test::TempDir dir_;
  std::string saved_directory_;
};

}  // namespace brmk::bkfiler::test
