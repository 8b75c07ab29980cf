#pragma once
// The record of a SIG user file ("sig" + four-digit SIG number + ".usr"): for a SIG of N
// conferences, with B = N div 8 plus 1 when N mod 8 is not 0, record n (1-based) is 4N + 4B
// bytes at (n - 1) * (4N + 4B):
//   0        4N  one 32-bit value per conference (not interpreted)
//   4N       B   conference bit map 1 (not interpreted)
//   4N + B   B   conference bit map 2 (not interpreted)
//   4N + 2B  B   registration bit map
//   4N + 3B  B   co-SysOp bit map

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brmk {

// A conference bit map of B bytes; bit c (conferences count from 0) is bit (c mod 8) of byte
// c div 8, tested and set with TestBit, SetBit and ClearBit of common/sig_files.h.
using ConferenceMap = std::vector<std::uint8_t>;

// B for a SIG of `conferences` conferences.
int ConferenceMapBytes(int conferences);
// 4N + 4B.
std::int64_t SigUserRecordBytes(int conferences);
// Where record `record` (1-based) starts.
std::int64_t SigUserRecordOffset(int conferences, std::int64_t record);
// Where the registration map starts within a record (the co-SysOp map follows it).
std::int64_t RegistrationMapOffset(int conferences);

}  // namespace brmk
