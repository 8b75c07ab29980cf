/*
 * Builds a throwaway BBS tree for a benchmark and deletes it with the object. The constructor
 * makes the root directory, maps drive C: to it through the environment, writes the fixed files,
 * then appends one record per user to the two user files. Success is gathered in ok_, so a caller
 * must test it before using the tree.
 */
#include "bench/bench_bbs.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "common/sig_files.h"
#include "tests/support/bbs_builders.h"

namespace brmk::bench {
namespace {

namespace b = builders;

// A failed write only marks the stream; the constructor tests that state once, after its loop.
void Append(std::ofstream& file, const b::Bytes& bytes) {
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

BenchBbs::BenchBbs(int users) {
  char pattern[] = "/tmp/brmk-bench-XXXXXX";
  // mkdtemp fills in the X's in place, hence the writable array. On failure root_ stays empty and
  // ok_ stays false.
  if (mkdtemp(pattern) == nullptr) {
    return;
  }
  root_ = pattern;
  setenv("BRMK_DRIVES", ("C=" + root_).c_str(), 1);
  const std::filesystem::path bbs = std::filesystem::path(root_) / "BBS";
  // The chain stops at the first file that fails, and ok_ then stays false whatever the user files
  // do.
  ok_ =
      b::WriteHostFile(bbs / "NODE1/SRCONFIG", b::SrconfigText({{3, "C:\\BBS"},
                                                                {135, "C:\\BBS\\"},
                                                                {154, "C:\\BBS\\QXUSERS.INF"},
                                                                {170, "C:\\BBS\\SIGS\\SIG0000.@@@"},
                                                                {171, "C:\\BBS\\SIGS\\SIG0000.lst"},
                                                                {172, "C:\\BBS\\USERS"},
                                                                {216, "C:\\BBS\\SIGS.DAT"},
                                                                {222, "C:\\BBS\\"}})) &&
      b::WriteHostFile(bbs / "SIGS/SIG0000.@@@", b::SigFile(std::vector<Conference>(3))) &&
      b::WriteHostFile(bbs / "SIGS.DAT", b::SigList({"MAIN"})) &&
      b::WriteHostFile(bbs / "NODEINFO.DAT", b::NodeInfo(std::vector<b::NodeRecord>(2)));
  std::ofstream users_file(bbs / "USERS", std::ios::binary);
  std::ofstream qx_file(bbs / "QXUSERS.INF", std::ios::binary);
  // One record per write, as a BBS adds its users.
  users_file.rdbuf()->pubsetbuf(nullptr, 0);
  qx_file.rdbuf()->pubsetbuf(nullptr, 0);
  for (int i = 1; i <= users; ++i) {
    b::UserFields user;
    user.name = "USER NUMBER " + std::to_string(i);
    user.city_state = "CITY " + std::to_string(i) + ", ST";
    user.password = "PASS" + std::to_string(i);
    // 10 + i % 90 stays within 10 to 99, so the number keeps its width: user 1 gets 555-0111, user
    // 90 gets 555-0110.
    user.data_phone = "555-01" + std::to_string(10 + i % 90);
    user.security_level = 10 + i % 90;
    user.times_called = i % 1000;
    user.last_called = "960" + std::to_string(100 + i % 28 + 1).substr(1);
    user.total_bytes_downloaded = (i % 1000) * 12345.0;
    // Counting from 1, user i points at the i-th extended record, which this same pass appends;
    // the two files must grow in step.
    user.extended_record = i;
    Append(users_file, b::UsersRecord(user));
    b::ExtendedUserFields extended;
    extended.street1 = std::to_string(i) + " MAIN STREET";
    Append(qx_file, b::QxusersRecord(extended));
  }
  ok_ = ok_ && users_file.good() && qx_file.good();
}

BenchBbs::~BenchBbs() {
  if (!root_.empty()) {
    std::error_code ignored;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(root_, ignored);
  }
}

}  // namespace brmk::bench
