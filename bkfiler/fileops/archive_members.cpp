/*
 * Lists the members of an archive and pulls out its description text, by one of two routes chosen
 * by kind. ZIP and LHA files are walked header by header with a libarchive reader that holds the
 * open file; ARJ files go through the external arj command, whose printed listing is parsed. The
 * ARJ description takes two runs of that command: the listing gives the stored spelling of the
 * name, and the extraction then uses it. An error ends either route early, and cleanup rests on
 * destructors.
 */
#include "bkfiler/fileops/archive_members.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bkfiler/fileops/host_path.h"
#include "common/dos_path.h"
#include "common/files.h"
#include "common/owned_file.h"
#include "common/process.h"

namespace brmk::bkfiler {

namespace {

constexpr std::size_t kReadBlockBytes = 16 * 1024;
constexpr std::size_t kMostListingBytes = 4 * 1024 * 1024;

// --- ZIP and LHA, through libarchive ------------------------------------------------------------

// An archive opened for reading with the readers of one kind; freed when it goes.
class ArchiveReader {
 public:
  // Every kind but kZip gets the LHA format, so the caller must pass only ZIP or LHA. A failed
  // open is kept in error_, and Next then returns false at once.
  ArchiveReader(std::string_view dos_path, FileKind kind) : archive_(archive_read_new()) {
    if (kind == FileKind::kZip) {
      archive_read_support_format_zip(archive_);
    } else {
      archive_read_support_format_lha(archive_);
    }
    if (OpenFile(dos_path, file_, /*read_only=*/true) != kOk) {
      error_ = LastFileError();
      return;
    }
    if (archive_read_open_fd(archive_, HostDescriptor(file_.handle()), kReadBlockBytes) !=
        ARCHIVE_OK) {
      error_ = kUnknownMedia;
    }
  }
  // Runs before file_ is destroyed, so libarchive lets go of the descriptor while it is still
  // open.
  ~ArchiveReader() { archive_read_free(archive_); }
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  DosError error() const { return error_; }
  // The next member; false at the end or on an error (error() tells).
  bool Next(archive_entry*& entry) {
    if (error_ != kOk) {
      return false;
    }
    const int result = archive_read_next_header(archive_, &entry);
    // A warning still leaves a usable header, so the walk goes on. The end of the archive is no
    // error and leaves error_ at kOk.
    if (result == ARCHIVE_OK || result == ARCHIVE_WARN) {
      return true;
    }
    if (result != ARCHIVE_EOF) {
      error_ = kUnknownMedia;
    }
    return false;
  }
  // The data of the current member, at most `max_bytes`.
  bool ReadData(std::size_t max_bytes, std::string& data) {
    data.clear();
    char block[kReadBlockBytes];
    while (data.size() < max_bytes) {
      const la_ssize_t count = archive_read_data(archive_, block, sizeof block);
      if (count < 0) {
        return false;
      }
      if (count == 0) {
        break;
      }
      // Clips the last block to the limit: with 10 bytes of room left, a 16,384-byte block adds
      // 10. When a later read fails, the data gathered so far stays in the string.
      data.append(block, std::min(static_cast<std::size_t>(count), max_bytes - data.size()));
    }
    return true;
  }

 private:
  archive* archive_;
  OwnedFile file_;
  DosError error_ = kOk;
};

ArchiveMember MemberOf(archive_entry* entry) {
  ArchiveMember member;
  const char* name = archive_entry_pathname(entry);
  member.name = name != nullptr ? name : "";
  member.size_bytes = archive_entry_size_is_set(entry) != 0 ? archive_entry_size(entry) : 0;
  if (archive_entry_mtime_is_set(entry) != 0) {
    const std::time_t when = archive_entry_mtime(entry);
    std::tm local{};
    localtime_r(&when, &local);
    // tm counts years from 1900 and months from 0, so 95 and 0 become 1995 and 1.
    member = {member.name,   member.size_bytes, local.tm_year + 1900, local.tm_mon + 1,
              local.tm_mday, local.tm_hour,     local.tm_min};
  }
  return member;
}

bool IsFileIdDiz(std::string_view name) {
  return SameNameIgnoringCase(name, kFileIdDizName);
}

// --- ARJ, through the arj command ---------------------------------------------------------------

int TwoDigitYear(int yy) {
  // Splits at 80, the first year of DOS dates: 79 gives 2079, 80 gives 1980.
  return yy < 80 ? 2000 + yy : 1900 + yy;
}

// The members that `arj v` lists: a line "NNN) name", then a line of its revision, host,
// original size, compressed size, ratio, date (yy-mm-dd) and time.
std::vector<ArchiveMember> ParseArjListing(const std::string& listing) {
  std::vector<ArchiveMember> members;
  std::istringstream lines(listing);
  std::string line;
  ArchiveMember* open = nullptr;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const std::size_t bracket = line.find(") ");
    // Only digits may stand before the bracket, and at least three: "001) A.TXT" starts a member,
    // "see (1) below" does not.
    if (bracket != std::string::npos && bracket >= 3 &&
        line.find_first_not_of("0123456789") == bracket) {
      members.push_back({line.substr(bracket + 2)});
      // Points into the vector, whose elements a later push_back may move; that is harmless, as
      // the pointer is set anew right after each one.
      open = &members.back();
      continue;
    }
    if (open == nullptr) {
      continue;
    }
    std::istringstream fields(line);
    std::string revision, host, original, compressed, ratio, date, time;
    // A line without all seven fields, or with a size that is not a number, leaves size and date
    // at 0. The date is filled only when date and time both parse.
    if (fields >> revision >> host >> original >> compressed >> ratio >> date >> time &&
        original.find_first_not_of("0123456789") == std::string::npos) {
      open->size_bytes = std::stoll(original);
      int yy = 0, mm = 0, dd = 0, hh = 0, mi = 0;
      if (std::sscanf(date.c_str(), "%d-%d-%d", &yy, &mm, &dd) == 3 &&
          std::sscanf(time.c_str(), "%d:%d", &hh, &mi) == 2) {
        open->year = TwoDigitYear(yy);
        open->month = mm;
        open->day = dd;
        open->hour = hh;
        open->minute = mi;
      }
    }
    // Only the one line after the name is looked at, so later lines cannot overwrite the member.
    open = nullptr;
  }
  return members;
}

DosError ListArj(std::string_view dos_path, std::vector<ArchiveMember>& members) {
  const std::optional<std::string> host_path = AbsoluteHostPathOf(dos_path);
  if (!host_path) {
    return kFileNotFound;
  }
  std::string listing;
  int exit_status = 0;
  if (const DosError error =
          RunAndCapture({"arj", "v", *host_path}, kMostListingBytes, listing, exit_status);
      error != kOk) {
    return error;
  }
  // The members are handed over before the exit status is judged, so a caller can get a partial
  // list together with kUnknownMedia.
  members = ParseArjListing(listing);
  return exit_status == 0 ? kOk : kUnknownMedia;
}

// A private directory (mode 700) under the temporary directory, removed with what it holds when
// it goes.
class PrivateDirectory {
 public:
  PrivateDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bkfiler-XXXXXX";
    // mkdtemp puts the real name into pattern. On failure path_ stays empty, which tells the
    // caller and keeps the destructor from removing anything.
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~PrivateDirectory() {
    std::error_code error;
    if (!path_.empty()) {
      std::filesystem::remove_all(path_, error);
    }
  }
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool ReadArjDiz(std::string_view dos_path, std::string& text) {
  std::vector<ArchiveMember> members;
  if (ListArj(dos_path, members) != kOk) {
    return false;
  }
  const auto diz = std::find_if(members.begin(), members.end(), [](const ArchiveMember& member) {
    return IsFileIdDiz(member.name);
  });
  const std::optional<std::string> host_path = AbsoluteHostPathOf(dos_path);
  if (diz == members.end() || !host_path) {
    return false;
  }
  const PrivateDirectory directory;
  if (directory.path().empty()) {
    return false;
  }
  std::string output;
  int exit_status = 0;
  if (RunAndCapture({"arj", "e", "-y", *host_path, directory.path() + "/", diz->name}, 0, output,
                    exit_status) != kOk ||
      exit_status != 0) {
    return false;
  }
  std::ifstream extracted(directory.path() + "/" + diz->name, std::ios::binary);
  if (!extracted) {
    return false;
  }
  // Makes room for the most that is wanted, then cuts back to the count read, so a shorter file is
  // no error.
  text.resize(kMostDizBytes);
  extracted.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(extracted.gcount()));
  return true;
}

}  // namespace

DosError ListArchive(std::string_view dos_path, FileKind kind,
                     std::vector<ArchiveMember>& members) {
  members.clear();
  if (kind == FileKind::kArj) {
    return ListArj(dos_path, members);
  }
  ArchiveReader reader(dos_path, kind);
  archive_entry* entry = nullptr;
  // Members read before an error stay in the list, and the error is returned beside them.
  while (reader.Next(entry)) {
    members.push_back(MemberOf(entry));
  }
  return reader.error();
}

bool ReadFileIdDiz(std::string_view dos_path, FileKind kind, std::string& text) {
  text.clear();
  if (kind == FileKind::kArj) {
    return ReadArjDiz(dos_path, text);
  }
  // Needed because the reader would try any kind that is not ZIP as LHA.
  if (!IsArchive(kind)) {
    return false;
  }
  ArchiveReader reader(dos_path, kind);
  archive_entry* entry = nullptr;
  while (reader.Next(entry)) {
    const char* name = archive_entry_pathname(entry);
    if (name != nullptr && IsFileIdDiz(name)) {
      return reader.ReadData(kMostDizBytes, text);
    }
  }
  return false;
}

}  // namespace brmk::bkfiler
