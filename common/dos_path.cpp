#include "common/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/files.h"

namespace brmk {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HasDriveLetter(std::string_view dos_path) {
  return dos_path.size() >= 2 && IsDriveLetter(dos_path[0]) && dos_path[1] == ':';
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) {
        components.emplace_back(path.substr(start, i - start));
      }
      start = i + 1;
    }
  }
  return components;
}

std::string JoinHost(const std::vector<std::string>& components) {
  if (components.empty()) {
    return "/";
  }
  std::string path;
  for (const std::string& component : components) {
    path += "/" + component;
  }
  return path;
}

bool CurrentHostDirectory(std::string& cwd) {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      return false;
    }
    buffer.resize(buffer.size() * 2);
  }
  cwd = buffer.data();
  return true;
}

// NUL, with or without a trailing ':'. The printers are no device here: a data file named
// "LPT1" in the BBS's files is a file of that name, never the printer (ResolvePrinter).
bool NamesNullDevice(std::string_view dos_path) {
  std::string_view name = dos_path;
  if (!name.empty() && name.back() == ':') {
    name.remove_suffix(1);
  }
  return SameNameIgnoringCase(name, "NUL");
}

HostPath NullDevice() {
  HostPath target;
  target.device = DeviceKind::kNull;
  target.path = "/dev/null";
  return target;
}

// True when `root` (a host directory, "/" for the host root) is a prefix of `host_path` made
// of whole components.
bool IsRootOf(const std::string& root, const std::string& host_path) {
  return root == "/" || host_path == root ||
         (host_path.size() > root.size() && host_path.compare(0, root.size(), root) == 0 &&
          host_path[root.size()] == '/');
}

// The drive whose root is the longest prefix of `host_path`, and in `root_length` the length of
// that prefix (0 for the host root); '\0' when no root is. Each root counts both as written
// and with its symbolic links resolved, since the host gives the current directory in the
// resolved form.
char MappedDrive(const std::string& host_path, std::size_t& root_length) {
  char best_letter = '\0';
  root_length = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root = DriveRoot(letter);
    if (root.empty()) {
      continue;
    }
    std::vector<std::string> forms{root};
    if (char* resolved = realpath(root.c_str(), nullptr); resolved != nullptr) {
      forms.emplace_back(resolved);
      std::free(resolved);
    }
    for (const std::string& form : forms) {
      std::size_t length = form == "/" ? 0 : form.size();
      if (IsRootOf(form, host_path) && (best_letter == '\0' || length > root_length)) {
        best_letter = letter;
        root_length = length;
      }
    }
  }
  return best_letter;
}

enum class EntryLookup { kFound, kMissing, kNoDirectory };

// Looks `name` up in the host directory `dir`: the exact spelling when such an entry exists,
// otherwise the first name in byte order that matches ignoring case. kNoDirectory (with
// `error` set) when `dir` cannot be read. `is_directory` is set when the entry found is known
// to be a directory itself (not a link to one), which spares a look at it.
EntryLookup FindEntry(const std::string& dir, const std::string& name, std::string& found,
                      DosError& error, bool* is_directory = nullptr) {
  std::string exact = dir == "/" ? "/" + name : dir + "/" + name;
  struct stat info {};
  if (lstat(exact.c_str(), &info) == 0) {
    found = name;
    if (is_directory != nullptr) {
      *is_directory = S_ISDIR(info.st_mode);
    }
    return EntryLookup::kFound;
  }
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) {
    error = ErrorFromErrno(errno, true);
    return EntryLookup::kNoDirectory;
  }
  found.clear();
  while (const dirent* entry = readdir(stream)) {
    if (SameNameIgnoringCase(entry->d_name, name) &&
        (found.empty() || std::strcmp(entry->d_name, found.c_str()) < 0)) {
      found = entry->d_name;
    }
  }
  closedir(stream);
  return found.empty() ? EntryLookup::kMissing : EntryLookup::kFound;
}

bool IsHostDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The host directory `host` with the components from `first` on appended as written.
std::string WithRest(const std::vector<std::string>& host,
                     const std::vector<std::string>& components, std::size_t first) {
  std::string path = JoinHost(host);
  for (std::size_t i = first; i < components.size(); ++i) {
    if (!components[i].empty()) {
      path += path.back() == '/' ? components[i] : "/" + components[i];
    }
  }
  return path;
}

enum class Mode { kExisting, kCreate, kParent };

HostPath Resolve(std::string_view dos_path, Mode mode, std::string* last_component) {
  HostPath result;
  if (dos_path.empty() || dos_path.find('\0') != std::string_view::npos) {
    result.error = kBadFileName;
    return result;
  }
  if (NamesNullDevice(dos_path)) {
    if (mode == Mode::kParent) {
      result.error = kUnknownDevice;
      return result;
    }
    return NullDevice();
  }

  // Where the components start, and how many leading host components ".." may not remove.
  std::vector<std::string> host;
  std::size_t floor = 0;
  std::string_view rest = dos_path;
  if (HasDriveLetter(dos_path)) {
    std::string root = DriveRoot(dos_path[0]);
    if (root.empty()) {
      result.error = kInvalidDrive;
      return result;
    }
    host = SplitComponents(root);
    floor = host.size();
    rest.remove_prefix(2);
  } else {
    std::string cwd;
    if (!CurrentHostDirectory(cwd)) {
      result.error = ErrorFromErrno(errno, true);
      return result;
    }
    // The root of the current drive bounds ".." here as well (the host root when the current
    // directory lies under no mapped root).
    std::size_t root_length = 0;
    MappedDrive(cwd, root_length);
    std::vector<std::string> root = SplitComponents(cwd.substr(0, root_length));
    floor = root.size();
    host = IsSeparator(rest[0]) ? root : SplitComponents(cwd);
  }

  std::vector<std::string> components = SplitComponents(rest);
  if (mode != Mode::kExisting && (rest.empty() || IsSeparator(rest.back()))) {
    // No last component: nothing to create; an empty pattern in the directory named.
    components.emplace_back();
  }
  std::size_t walk = components.size();
  if (mode != Mode::kExisting) {
    --walk;
  }
  // True while `host` is known to name a directory: the component last walked was found to be
  // one.
  bool host_is_directory = false;
  for (std::size_t i = 0; i < walk; ++i) {
    const std::string& component = components[i];
    if (component == ".") {
      continue;
    }
    if (component == "..") {
      if (host.size() > floor) {
        host.pop_back();
      }
      host_is_directory = false;
      continue;
    }
    std::string dir = JoinHost(host);
    std::string found;
    DosError error = kOk;
    bool is_directory = false;
    EntryLookup lookup = FindEntry(dir, component, found, error, &is_directory);
    bool last = i + 1 == components.size();
    if (lookup == EntryLookup::kNoDirectory) {
      result.error = error;
      result.tried = WithRest(host, components, i);
      return result;
    }
    if (lookup == EntryLookup::kMissing) {
      result.error = last ? kFileNotFound : kPathNotFound;
      result.tried = WithRest(host, components, i);
      return result;
    }
    host.push_back(found);
    host_is_directory = false;
    if (!last) {
      if (!is_directory && !IsHostDirectory(JoinHost(host))) {
        result.error = kPathNotFound;
        result.tried = WithRest(host, components, i + 1);
        return result;
      }
      host_is_directory = true;
    }
  }

  std::string dir = JoinHost(host);
  if (mode == Mode::kExisting) {
    // A trailing separator names a directory: "USERS\" is not the file USERS.
    if (!rest.empty() && IsSeparator(rest.back()) && !IsHostDirectory(dir)) {
      result.error = kPathNotFound;
      result.tried = dir;
      return result;
    }
    result.path = dir;
    return result;
  }
  const std::string& name = components.back();
  if (!host_is_directory && !IsHostDirectory(dir)) {
    result.error = kPathNotFound;
    result.tried = WithRest(host, components, walk);
    return result;
  }
  if (mode == Mode::kParent) {
    *last_component = name;
    result.path = dir;
    return result;
  }
  if (name.empty() || name == "." || name == "..") {
    result.error = kBadFileName;
    return result;
  }
  std::string found;
  DosError error = kOk;
  if (FindEntry(dir, name, found, error) != EntryLookup::kFound) {
    found = name;
  }
  result.path = dir == "/" ? "/" + found : dir + "/" + found;
  return result;
}

HostPath Recorded(HostPath result) {
  SetLastFileError(result.error);
  return result;
}

}  // namespace

HostPath ResolvePrinter(int port) {
  HostPath target;
  if (port < 1 || port > 3) {
    target.error = kUnknownDevice;
    return target;
  }
  target.device = DeviceKind::kPrinter;
  const char* setting = std::getenv(("BRMK_LPT" + std::to_string(port)).c_str());
  std::string value = setting == nullptr || *setting == '\0' ? "|lp" : setting;
  if (value[0] != '|') {
    target.path = value;
    return target;
  }
  std::string word;
  for (std::size_t i = 1; i <= value.size(); ++i) {
    if (i == value.size() || value[i] == ' ' || value[i] == '\t') {
      if (!word.empty()) {
        target.printer_command.push_back(word);
      }
      word.clear();
    } else {
      word += value[i];
    }
  }
  if (target.printer_command.empty()) {
    target.error = kUnknownDevice;
  }
  return target;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

HostPath ResolveExisting(std::string_view dos_path) {
  return Recorded(Resolve(dos_path, Mode::kExisting, nullptr));
}

HostPath ResolveForCreate(std::string_view dos_path) {
  return Recorded(Resolve(dos_path, Mode::kCreate, nullptr));
}

HostPath ResolveParent(std::string_view dos_path, std::string& last_component) {
  last_component.clear();
  return Recorded(Resolve(dos_path, Mode::kParent, &last_component));
}

// BRMK_DRIVES="C=/srv/bbs;D=/mnt/cd": the first entry for a letter counts; a trailing "/" of a
// root is dropped. Without the variable (or with it empty) only C: is mapped, to "/".
std::string DriveRoot(char drive_letter) {
  char letter = AsciiUpper(drive_letter);
  const char* setting = std::getenv("BRMK_DRIVES");
  if (setting == nullptr || *setting == '\0') {
    return letter == 'C' ? "/" : "";
  }
  std::string_view rest(setting);
  while (!rest.empty()) {
    std::size_t semicolon = rest.find(';');
    std::string_view entry = rest.substr(0, semicolon);
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    if (entry.size() < 3 || entry[1] != '=' || AsciiUpper(entry[0]) != letter) {
      continue;
    }
    std::string root(entry.substr(2));
    while (root.size() > 1 && root.back() == '/') {
      root.pop_back();
    }
    return root;
  }
  return "";
}

std::string DosPathOf(const std::string& host_path) {
  std::size_t best_length = 0;
  char best_letter = MappedDrive(host_path, best_length);
  if (best_letter == '\0') {
    return host_path;
  }
  std::string dos_path{best_letter, ':', '\\'};
  std::string_view rest = std::string_view(host_path).substr(best_length);
  while (!rest.empty() && rest[0] == '/') {
    rest.remove_prefix(1);
  }
  for (char c : rest) {
    dos_path += c == '/' ? '\\' : c;
  }
  return dos_path;
}

std::string CurrentDosDirectory() {
  std::string cwd;
  if (!CurrentHostDirectory(cwd)) {
    return "";
  }
  return DosPathOf(cwd);
}

DosError ChangeDosDirectory(std::string_view dos_path) {
  HostPath target = Resolve(dos_path, Mode::kExisting, nullptr);
  if (target.error == kFileNotFound ||
      (target.error == kOk && target.device != DeviceKind::kNone)) {
    return SetLastFileError(kPathNotFound);
  }
  if (target.error != kOk) {
    return SetLastFileError(target.error);
  }
  if (!IsHostDirectory(target.path)) {
    return SetLastFileError(kPathNotFound);
  }
  if (chdir(target.path.c_str()) != 0) {
    return SetLastFileError(ErrorFromErrno(errno, true));
  }
  return SetLastFileError(kOk);
}

std::string CommandLinePath(std::string_view typed) {
  if (typed.empty() || typed[0] != '/') {
    return std::string(typed);
  }
  const std::filesystem::path host = std::filesystem::path(typed).lexically_normal();
  std::error_code error;
  const bool names_host_file =
      std::filesystem::exists(host, error) ||
      (host.has_filename() && std::filesystem::is_directory(host.parent_path(), error));
  if (!names_host_file) {
    return std::string(typed);
  }
  std::string host_text = host.string();
  while (host_text.size() > 1 && host_text.back() == '/') {
    host_text.pop_back();
  }
  return DosPathOf(host_text);
}

std::string HostPathNote(std::string_view dos_path) {
  const char* drives = std::getenv("BRMK_DRIVES");
  const std::string mapping = drives == nullptr || *drives == '\0'
                                  ? "BRMK_DRIVES is not set: only C: is mapped, to /"
                                  : "BRMK_DRIVES=" + std::string(drives);
  const HostPath resolved = Resolve(dos_path, Mode::kExisting, nullptr);
  if (resolved.error == kInvalidDrive) {
    return "  drive " + std::string(1, AsciiUpper(dos_path[0])) + ": is not mapped (" + mapping +
           ")";
  }
  const std::string& tried = resolved.error == kOk ? resolved.path : resolved.tried;
  return "  host path tried: " + (tried.empty() ? std::string(dos_path) : tried) + " (" + mapping +
         ")";
}

char DriveOf(std::string_view dos_path) {
  if (HasDriveLetter(dos_path)) {
    return AsciiUpper(dos_path[0]);
  }
  std::string dos_cwd = CurrentDosDirectory();
  return HasDriveLetter(dos_cwd) ? dos_cwd[0] : '\0';
}

}  // namespace brmk
