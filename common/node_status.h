#pragma once
// NODEINFO.DAT, the node status file that the BBS nodes keep current: records of 128 bytes.
// The record at offset 0 belongs to no listed node; the record at byte 128 * n describes node
// n, for n = 1 .. N with N = file length / 128 - 1. The programs of this system only read it:
// the node monitor shows nodes 1 .. N, the all-nodes-down test looks at every record.

#include <cstddef>
#include <cstdint>

namespace brmk {

inline constexpr std::int64_t kNodeStatusRecordBytes = 128;

// The fields of a record that are read; all other bytes are the BBS program's.
struct NodeStatusRecord {
  std::uint8_t activity_code;
  std::uint8_t not_read_1[3];
  std::uint8_t chat_number[2];  // 16-bit little-endian: chat group (code 5) or partner node (6)
  std::uint8_t user_name[25];   // a first byte of 32 or less: nobody is on the node
  std::uint8_t from[24];        // where the user calls from
  std::uint8_t not_read_55[73];
};
static_assert(sizeof(NodeStatusRecord) == kNodeStatusRecordBytes);
static_assert(offsetof(NodeStatusRecord, activity_code) == 0);
static_assert(offsetof(NodeStatusRecord, chat_number) == 4);
static_assert(offsetof(NodeStatusRecord, user_name) == 6);
static_assert(offsetof(NodeStatusRecord, from) == 31);

// True when somebody is on the node: the first byte of the user name is above 32.
inline bool HasCaller(const NodeStatusRecord& record) {
  return record.user_name[0] > 32;
}

}  // namespace brmk
