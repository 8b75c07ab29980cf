// Several processes acting as BBS nodes rewrite their users' records of USERS and QXUSERS.INF
// under classic POSIX locks, each record in two halves with a pause between them, while the
// record layer reads every record and rewrites its own. No reader may see a record that mixes
// two writes, and every record must end as its last writer left it.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "brmksm/records/tests/record_bytes.h"
#include "brmksm/records/tests/user_files_fixture.h"
#include "brmksm/records/user_records.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

using testing_records::Bytes;
using testing_records::MillisecondClock;
using testing_records::RawBytes;
using testing_records::UserFilesFixture;

constexpr int kNodes = 4;
constexpr int kUsers = 40;
constexpr int kLayer = kNodes;  // writer number of the record layer
constexpr int kNodeWrites = 150;
constexpr int kRecordsPerWriter = kUsers / (kNodes + 1);
constexpr int kHalf = kUserRecordBytes / 2;

// Record r belongs to writer (r - 1) mod 5: nodes 0-3 and the record layer.
int OwnerOf(int record) {
  return (record - 1) % (kNodes + 1);
}

// A record as node `node` writes it in its write number `seq`: its name field says who and
// when, every other byte follows from that, and the extended record number is the record's own.
Bytes NodeRecord(int node, int seq, int record, int salt) {
  Bytes bytes(kUserRecordBytes);
  for (int i = 0; i < kUserRecordBytes; ++i) {
    bytes[i] = static_cast<std::uint8_t>(node * 37 + seq * 11 + i * 3 + salt);
  }
  char name[32];
  std::snprintf(name, sizeof name, "NODE %d SEQ %06d        ", node, seq);
  std::memcpy(bytes.data(), name, 25);
  bytes[389] = static_cast<std::uint8_t>(record & 0xFF);
  bytes[390] = static_cast<std::uint8_t>(record >> 8);
  return bytes;
}

std::string LayerName(int seq) {
  char name[32];
  std::snprintf(name, sizeof name, "LAYER SEQ %06d          ", seq);
  return std::string(name, 25);
}

// What the record layer changes in its user for its write number `seq`.
void SetLayerFields(int seq, CurrentUser& user) {
  user.fields.name = LayerName(seq);
  user.fields.alias = LayerName(seq);
  user.fields.times_called = seq % 30000;
  user.fields.messages_left = seq;
  user.qx.street1 = LayerName(seq);
  user.qx.money_used = static_cast<float>(seq);
  user.registration = {static_cast<std::uint8_t>(seq), static_cast<std::uint8_t>(seq >> 8 & 1)};
  user.co_sysop = {static_cast<std::uint8_t>(~seq), 0};
}

// The records of one of the layer's users after its write number `seq` (0: as first stored).
Bytes LayerUsersRecord(int record, int seq) {
  UsersRecord raw = testing_records::SampleUsersRecord(record);
  CurrentUser user;
  DecodeUsersRecord(raw, user.fields);
  SetLayerFields(seq, user);
  EncodeUsersRecord(user.fields, record, raw);
  return RawBytes(raw);
}

Bytes LayerQxRecord(int record, int seq) {
  QxUsersRecord raw = testing_records::SampleQxUsersRecord(record);
  CurrentUser user;
  DecodeQxUsersRecord(raw, user.qx);
  SetLayerFields(seq, user);
  EncodeQxUsersRecord(user.qx, raw);
  return RawBytes(raw);
}

// The sequence number a record's name field gives, or -1.
int SeqOf(const Bytes& record, const char* format, int* node) {
  const std::string name(record.begin(), record.begin() + 25);
  int seq = -1;
  if (node != nullptr) {
    if (std::sscanf(name.c_str(), format, node, &seq) != 2) {
      return -1;
    }
  } else if (std::sscanf(name.c_str(), format, &seq) != 1) {
    return -1;
  }
  return seq;
}

// True when `record` is whole: exactly what one write of its owner made.
bool IsWhole(const Bytes& record, int record_number, bool qx) {
  if (static_cast<int>(record.size()) != kUserRecordBytes) {
    return false;
  }
  if (OwnerOf(record_number) == kLayer) {
    // The layer's name is in the name field of USERS and in street #1 of QXUSERS.INF.
    const Bytes name(record.begin() + (qx ? 18 : 0), record.begin() + (qx ? 18 : 0) + 25);
    const int seq = SeqOf(name, "LAYER SEQ %d", nullptr);
    return seq >= 0 && record == (qx ? LayerQxRecord(record_number, seq)
                                     : LayerUsersRecord(record_number, seq));
  }
  int node = -1;
  const int seq = SeqOf(record, "NODE %d SEQ %d", &node);
  return seq >= 0 && record == NodeRecord(node, seq, record_number, qx ? 0x55 : 0);
}

void Lock(int fd, int record, short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(record - 1) * kUserRecordBytes;
  range.l_len = kUserRecordBytes;
  fcntl(fd, F_SETLKW, &range);
}

void WriteInHalves(int fd, int record, const Bytes& bytes) {
  const off_t offset = static_cast<off_t>(record - 1) * kUserRecordBytes;
  Lock(fd, record, F_WRLCK);
  bool ok = pwrite(fd, bytes.data(), kHalf, offset) == kHalf;
  usleep(200);
  ok = ok && pwrite(fd, bytes.data() + kHalf, kHalf, offset + kHalf) == kHalf;
  Lock(fd, record, F_UNLCK);
  if (!ok) {
    _exit(3);
  }
}

bool ReadLockedIsWhole(int fd, int record, bool qx) {
  Bytes bytes(kUserRecordBytes);
  Lock(fd, record, F_RDLCK);
  const bool read_all =
      pread(fd, bytes.data(), kUserRecordBytes,
            static_cast<off_t>(record - 1) * kUserRecordBytes) == kUserRecordBytes;
  Lock(fd, record, F_UNLCK);
  return read_all && IsWhole(bytes, record, qx);
}

// A node: rewrites random records of its own, reads random records of the others, and leaves
// the last write number of each record it wrote in `result_path` ("record seq" lines).
[[noreturn]] void RunNode(int node, const std::string& users_path, const std::string& qx_path,
                          const std::string& result_path) {
  const int users = open(users_path.c_str(), O_RDWR);
  const int qx = open(qx_path.c_str(), O_RDWR);
  if (users < 0 || qx < 0) {
    _exit(2);
  }
  std::mt19937 random(1000 + node);
  std::map<int, int> last_seq;
  int torn = 0;
  for (int seq = 1; seq <= kNodeWrites; ++seq) {
    const int record = node + 1 + (kNodes + 1) * static_cast<int>(random() % kRecordsPerWriter);
    WriteInHalves(users, record, NodeRecord(node, seq, record, 0));
    WriteInHalves(qx, record, NodeRecord(node, seq, record, 0x55));
    last_seq[record] = seq;
    const int other = 1 + static_cast<int>(random() % kUsers);
    torn += !ReadLockedIsWhole(users, other, false);
    torn += !ReadLockedIsWhole(qx, other, true);
    usleep(300);
  }
  std::string result;
  for (const auto& [record, seq] : last_seq) {
    result += std::to_string(record) + " " + std::to_string(seq) + "\n";
  }
  const int out = open(result_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const bool written =
      out >= 0 && write(out, result.data(), result.size()) == static_cast<ssize_t>(result.size());
  _exit(torn == 0 && written ? 0 : 1);
}

TEST(RecordSoak, NodesAndTheRecordLayerNeverMixOrLoseRecords) {
  UserFilesFixture bbs(kUsers);
  std::vector<std::uint8_t> users, qx;
  for (int r = 1; r <= kUsers; ++r) {
    const bool layer = OwnerOf(r) == kLayer;
    const Bytes u = layer ? LayerUsersRecord(r, 0) : NodeRecord(OwnerOf(r), 0, r, 0);
    const Bytes q = layer ? LayerQxRecord(r, 0) : NodeRecord(OwnerOf(r), 0, r, 0x55);
    users.insert(users.end(), u.begin(), u.end());
    qx.insert(qx.end(), q.begin(), q.end());
  }
  bbs.dir.WriteBytes("USERS", users);
  bbs.dir.WriteBytes("QXUSERS.INF", qx);

  std::vector<pid_t> nodes;
  for (int node = 0; node < kNodes; ++node) {
    const pid_t pid = fork();
    if (pid == 0) {
      RunNode(node, bbs.Path("USERS"), bbs.Path("QXUSERS.INF"),
              bbs.Path("node" + std::to_string(node)));
    }
    ASSERT_GT(pid, 0);
    nodes.push_back(pid);
  }

  std::map<int, int> layer_seq;  // record -> its last write by the layer
  int torn = 0, reads = 0, layer_writes = 0;
  std::vector<int> node_status(kNodes, -1);
  {
    test::HeadlessSession session;
    MillisecondClock clock;  // retry pauses of 4 ms
    session.Run([&] {
      UserFileSet files = bbs.Open(1);
      files.auto_registration.assign(2, 0);
      std::mt19937 random(7);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      int running = kNodes;
      while (running > 0 && std::chrono::steady_clock::now() < deadline && !bbs.ended) {
        std::int32_t record = 1 + static_cast<int>(random() % kUsers);
        ASSERT_EQ(ReadUserRecord(files, bbs.user, record), UserRead::kWhole);
        ++reads;
        torn += !IsWhole(RawBytes(bbs.user.users_raw), record, false);
        torn += !IsWhole(RawBytes(bbs.user.qx_raw), record, true);
        if (OwnerOf(record) == kLayer) {
          EXPECT_EQ(RawBytes(bbs.user.users_raw), LayerUsersRecord(record, layer_seq[record]));
          SetLayerFields(++layer_writes, bbs.user);
          ASSERT_EQ(WriteUserRecord(files, bbs.user, record), UserWrite::kWritten);
          layer_seq[record] = layer_writes;
        }
        for (int node = 0; node < kNodes; ++node) {
          int status = 0;
          if (node_status[node] == -1 && waitpid(nodes[node], &status, WNOHANG) == nodes[node]) {
            node_status[node] = status;
            --running;
          }
        }
      }
      bbs.Close(files);
    });
  }
  for (int node = 0; node < kNodes; ++node) {
    if (node_status[node] == -1) {
      kill(nodes[node], SIGKILL);
      waitpid(nodes[node], &node_status[node], 0);
      ADD_FAILURE() << "node " << node << " did not finish";
    }
    EXPECT_TRUE(WIFEXITED(node_status[node]) && WEXITSTATUS(node_status[node]) == 0)
        << "node " << node << " saw a mixed record or failed, status " << node_status[node];
  }
  EXPECT_FALSE(bbs.ended);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  EXPECT_GT(layer_writes, 0);

  // Every record holds its owner's last write.
  std::map<int, int> node_seq;
  for (int node = 0; node < kNodes; ++node) {
    std::istringstream lines(bbs.dir.ReadFile("node" + std::to_string(node)));
    int record = 0, seq = 0;
    while (lines >> record >> seq) {
      node_seq[record] = seq;
    }
  }
  for (int r = 1; r <= kUsers; ++r) {
    const int owner = OwnerOf(r);
    const Bytes expected_users =
        owner == kLayer ? LayerUsersRecord(r, layer_seq[r]) : NodeRecord(owner, node_seq[r], r, 0);
    const Bytes expected_qx =
        owner == kLayer ? LayerQxRecord(r, layer_seq[r]) : NodeRecord(owner, node_seq[r], r, 0x55);
    EXPECT_EQ(bbs.RecordBytes("USERS", r, kUserRecordBytes), expected_users) << "record " << r;
    EXPECT_EQ(bbs.RecordBytes("QXUSERS.INF", r, kUserRecordBytes), expected_qx) << "record " << r;
    if (owner == kLayer && layer_seq[r] > 0) {
      CurrentUser user;
      SetLayerFields(layer_seq[r], user);
      const Bytes sig = bbs.RecordBytes("sig0000.usr", r, SigUserRecordBytes(9));
      EXPECT_EQ(Bytes(sig.begin() + 40, sig.end()),
                (Bytes{user.registration[0], user.registration[1], user.co_sysop[0], 0}))
          << "record " << r;
    }
  }
}

}  // namespace
}  // namespace brmk
