#pragma once
// NODEINFO.DAT: 128-byte records. Record 0 belongs to no listed node; record n (at byte 128 * n)
// describes node n, for n = 1 .. N with N = file length / 128 - 1. The BBS nodes keep the file
// current; this program only reads it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace brmk {

inline constexpr std::int64_t kNodeRecordBytes = 128;
inline constexpr std::size_t kNodeLineWidth = 72;

// The fields of a node record that are read; all other bytes are the BBS program's.
struct NodeRecord {
  std::uint8_t activity_code;
  std::uint8_t not_read_1[3];
  std::uint8_t chat_number[2];  // 16-bit little-endian: chat group (code 5) or partner node (6)
  std::uint8_t user_name[25];   // a first byte of 32 or less: nobody is on the node
  std::uint8_t from[24];        // where the user calls from
  std::uint8_t not_read_55[73];
};
static_assert(sizeof(NodeRecord) == kNodeRecordBytes);
static_assert(offsetof(NodeRecord, activity_code) == 0);
static_assert(offsetof(NodeRecord, chat_number) == 4);
static_assert(offsetof(NodeRecord, user_name) == 6);
static_assert(offsetof(NodeRecord, from) == 31);

// The activity text of a code; the chat number is shown as its absolute value.
std::string ActivityText(int activity_code, int chat_number);

// The 72-character node line: the node number right-justified in 4, 2 blanks, the activity text
// cut or blank-filled to 20, 2 blanks, the first 21 characters of the user name, 2 blanks, the
// first 20 characters of FROM, 1 blank.
std::string NodeLine(int node_number, const NodeRecord& record);

}  // namespace brmk
