/*
 * Turns keys left in a queue into a command line and finds the executable file that its first word
 * names. HandOverOfQueue yields the words and the keys left over, or nothing if the queue holds no
 * usable command. FindProgram maps a name to a path, first beside the running executable, then
 * through PATH. Both apply the same file name check, so a typed word cannot lead the search out of
 * the directories it walks.
 */
#include "console/hand_over.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace brmk {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  // Directories can pass X_OK too, hence the regular file test; stat follows symbolic links, so a
  // link to a program counts.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return LowerAscii(c); });
  return text;
}

// An executable named `name` in `directory`, the exact spelling first, then any spelling.
std::string FindInDirectoryIgnoringCase(const std::filesystem::path& directory,
                                        const std::string& name) {
  std::string exact = (directory / name).string();
  if (IsExecutableFile(exact)) {
    return exact;
  }
  // With an error code, a directory that cannot be opened gives an empty loop instead of an
  // exception.
  std::error_code error;
  const std::string wanted = LowerAscii(name);
  std::vector<std::string> matches;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (LowerAscii(entry.path().filename().string()) == wanted &&
        IsExecutableFile(entry.path().string())) {
      matches.push_back(entry.path().string());
    }
  }
  // Directory order is arbitrary; the first name in sorted order makes the choice repeatable.
  std::sort(matches.begin(), matches.end());
  return matches.empty() ? std::string() : matches.front();
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string::npos;
}

}  // namespace

std::optional<HandOver> HandOverOfQueue(const std::vector<int>& keys) {
  const auto enter = std::find(keys.begin(), keys.end(), 13);
  if (enter == keys.end()) {
    return std::nullopt;
  }
  HandOver hand_over;
  std::string word;
  for (auto it = keys.begin(); it != enter; ++it) {
    // One code outside printable ASCII before the Enter voids the whole command, not just that
    // key.
    if (*it < 32 || *it > 126) {
      return std::nullopt;
    }
    if (*it == ' ') {
      // Runs of blanks add no empty words: "ab  c" gives "ab" and "c".
      if (!word.empty()) {
        hand_over.command.push_back(word);
      }
      word.clear();
    } else {
      word += static_cast<char>(*it);
    }
  }
  if (!word.empty()) {
    hand_over.command.push_back(word);
  }
  if (hand_over.command.empty() || !IsPlainFileName(hand_over.command.front())) {
    return std::nullopt;
  }
  // Later Enters stay in the rest, which is empty when the first Enter was the last key.
  hand_over.rest.assign(enter + 1, keys.end());
  return hand_over;
}

std::string FindProgram(const std::string& name) {
  if (!IsPlainFileName(name)) {
    return {};
  }
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::string found = FindInDirectoryIgnoringCase(self.parent_path(), name);
    if (!found.empty()) {
      return found;
    }
  }
  const char* path = std::getenv("PATH");
  std::string_view dirs = path == nullptr ? "" : path;
  const std::string lower = LowerAscii(name);
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    // Step past this entry before the checks below, or their `continue` would loop forever on it.
    dirs = colon == std::string_view::npos ? "" : dirs.substr(colon + 1);
    // Only absolute entries count: an empty entry, "." or any other relative one would search
    // wherever the program happens to be (a BBS directory others can write to).
    if (dir.empty() || dir[0] != '/') {
      continue;
    }
    // Both spellings are tried in one directory before the next: "Foo" with "/a:/b" tries /a/foo,
    // /a/Foo, /b/foo, /b/Foo.
    for (const std::string& candidate : {lower, name}) {
      std::string full = dir;
      full += '/';
      full += candidate;
      if (IsExecutableFile(full)) {
        return full;
      }
    }
  }
  return {};
}

}  // namespace brmk
