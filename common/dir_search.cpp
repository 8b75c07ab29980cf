#include "common/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "common/dos_path.h"
#include "common/errors.h"
#include "common/files.h"

namespace brmk {

namespace {

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// One part (name or extension) of the 8.3 match: "*" matches the rest of the part (whatever
// follows it in the pattern is ignored), "?" one character, or none once the part has ended.
bool MatchesPart(std::string_view pattern, std::string_view part) {
  std::size_t i = 0;
  for (char p : pattern) {
    if (p == '*') {
      return true;
    }
    if (p == '?') {
      if (i < part.size()) {
        ++i;
      }
      continue;
    }
    if (i >= part.size() || AsciiLower(p) != AsciiLower(part[i])) {
      return false;
    }
    ++i;
  }
  return i == part.size();
}

// Splits at the last dot: a host name may hold several, and the text after the last one is
// what DOS would have shown as the extension.
void SplitAtDot(std::string_view text, std::string_view& name, std::string_view& extension) {
  std::size_t dot = text.rfind('.');
  name = text.substr(0, dot);
  extension = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
}

bool LessByName(const FoundFile& a, const FoundFile& b) {
  std::size_t common = std::min(a.name.size(), b.name.size());
  for (std::size_t i = 0; i < common; ++i) {
    char x = AsciiLower(a.name[i]);
    char y = AsciiLower(b.name[i]);
    if (x != y) {
      return x < y;
    }
  }
  if (a.name.size() != b.name.size()) {
    return a.name.size() < b.name.size();
  }
  return a.name < b.name;
}

// The entry as a search result, or false when the mask does not take it: regular files
// always, directories with kAttrDirectory, names with a leading dot with kAttrHidden; other
// kinds of entry (devices, pipes, sockets, dangling links) never.
bool Describe(const std::string& dir, const char* name, int attribute_mask, FoundFile& found) {
  std::string path = dir == "/" ? std::string("/") + name : dir + "/" + name;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return false;
  }
  int attributes = 0;
  if (S_ISDIR(info.st_mode)) {
    attributes |= kAttrDirectory;
  } else if (!S_ISREG(info.st_mode)) {
    return false;
  }
  if (name[0] == '.') {
    attributes |= kAttrHidden;
  }
  if ((info.st_mode & S_IWUSR) == 0) {
    attributes |= kAttrReadOnly;
  }
  if ((attributes & kAttrDirectory) != 0 && (attribute_mask & kAttrDirectory) == 0) {
    return false;
  }
  if ((attributes & kAttrHidden) != 0 && (attribute_mask & kAttrHidden) == 0) {
    return false;
  }
  found.name = name;
  found.attributes = attributes;
  found.size_bytes = S_ISDIR(info.st_mode) ? 0 : info.st_size;
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  found.year = local.tm_year + 1900;
  found.month = local.tm_mon + 1;
  found.day = local.tm_mday;
  found.hour = local.tm_hour;
  found.minute = local.tm_min;
  found.second = local.tm_sec;
  return true;
}

}  // namespace

bool MatchesDosWildcard(std::string_view pattern, std::string_view name) {
  std::string_view pattern_name;
  std::string_view pattern_extension;
  std::string_view name_name;
  std::string_view name_extension;
  SplitAtDot(pattern, pattern_name, pattern_extension);
  SplitAtDot(name, name_name, name_extension);
  return MatchesPart(pattern_name, name_name) && MatchesPart(pattern_extension, name_extension);
}

// The matches are collected at once and sorted by name ignoring case, so that a search gives
// the same order every time whatever order the host directory keeps. "." and ".." are never
// returned.
DosError DirSearch::First(std::string_view dos_pattern, int attribute_mask, FoundFile& found) {
  matches_.clear();
  next_ = 0;
  if (DosError fault = TakeInjectedFault("findfirst")) {
    return SetLastFileError(fault);
  }
  std::string pattern;
  HostPath dir = ResolveParent(dos_pattern, pattern);
  if (dir.error != kOk) {
    return SetLastFileError(dir.error);
  }
  DIR* stream = opendir(dir.path.c_str());
  if (stream == nullptr) {
    return SetLastFileError(ErrorFromErrno(errno, true));
  }
  while (const dirent* entry = readdir(stream)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !MatchesDosWildcard(pattern, name)) {
      continue;
    }
    FoundFile match;
    if (Describe(dir.path, entry->d_name, attribute_mask, match)) {
      matches_.push_back(match);
    }
  }
  closedir(stream);
  std::sort(matches_.begin(), matches_.end(), LessByName);
  if (matches_.empty()) {
    return SetLastFileError(kFileNotFound);
  }
  found = matches_[next_++];
  return SetLastFileError(kOk);
}

DosError DirSearch::Next(FoundFile& found) {
  if (DosError fault = TakeInjectedFault("findnext")) {
    return SetLastFileError(fault);
  }
  if (next_ >= matches_.size()) {
    return SetLastFileError(kFileNotFound);
  }
  found = matches_[next_++];
  return SetLastFileError(kOk);
}

std::int64_t FreeDiskSpace(std::string_view dos_path) {
  HostPath target = ResolveExisting(dos_path);
  if (target.error != kOk || target.device != DeviceKind::kNone) {
    return -1;
  }
  struct statvfs info {};
  if (statvfs(target.path.c_str(), &info) != 0) {
    SetLastFileError(ErrorFromErrno(errno));
    return -1;
  }
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

}  // namespace brmk
