#pragma once
// A BBS for the benchmarks in a temporary directory that stands for drive C: (BRMK_DRIVES is
// set while it lives): C:\BBS\NODE1\SRCONFIG, C:\BBS\USERS and C:\BBS\QXUSERS.INF of `users`
// users written record by record, as the BBS appends them, one SIG of three conferences and
// two idle nodes. User n is "USER NUMBER n" of "CITY n, ST"; nothing holds the text "NOBODY".

#include <string>

namespace brmk::bench {

class BenchBbs {
 public:
  explicit BenchBbs(int users);
  ~BenchBbs();
  BenchBbs(const BenchBbs&) = delete;
  BenchBbs& operator=(const BenchBbs&) = delete;

  // False when the files could not be written.
  bool ok() const { return ok_; }
  // The host directory that is drive C:, and the node directory to start brmksm in.
  const std::string& root() const { return root_; }
  std::string NodeDirectory() const { return root_ + "/BBS/NODE1"; }

 private:
  std::string root_;
  bool ok_ = false;
};

}  // namespace brmk::bench
