#pragma once
// NODEINFO.DAT fixtures for the monitor's tests: node records built from readable values, and
// the file's time stamp set to a chosen local time of day.

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

namespace brmk::test {

struct Node {
  int code = 2;
  int chat = 0;
  std::string user;
  std::string from;
};

// Record 0 (no node's) and one 128-byte record per node; the bytes no program reads hold 0xEE.
inline std::string NodeInfoBytes(const std::vector<Node>& nodes) {
  std::string bytes(128, 'R');
  for (const Node& node : nodes) {
    std::string record(128, '\xEE');
    record[0] = static_cast<char>(node.code);
    record[4] = static_cast<char>(node.chat & 0xFF);
    record[5] = static_cast<char>((node.chat >> 8) & 0xFF);
    std::string user = node.user;
    user.resize(25, ' ');
    record.replace(6, 25, user);
    std::string from = node.from;
    from.resize(24, ' ');
    record.replace(31, 24, from);
    bytes += record;
  }
  return bytes;
}

// `count` nodes named after their numbers ("User 7", "Town 7").
inline std::vector<Node> NumberedNodes(int count) {
  std::vector<Node> nodes;
  for (int n = 1; n <= count; ++n) {
    nodes.push_back({n % 14, n, "User " + std::to_string(n), "Town " + std::to_string(n)});
  }
  return nodes;
}

// Sets the modification time of a host file to today's local time `hour`:`minute`:`second`.
inline bool SetLocalFileTime(const std::string& host_path, int hour, int minute, int second) {
  const std::time_t now = std::time(nullptr);
  std::tm when;
  localtime_r(&now, &when);
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  when.tm_isdst = -1;
  const std::time_t stamp = std::mktime(&when);
  const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
  return utimensat(AT_FDCWD, host_path.c_str(), times, 0) == 0;
}

}  // namespace brmk::test
