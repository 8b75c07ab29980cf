#include "common/replacement_journal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "common/files.h"
#include "common/locks.h"
#include "common/srconfig.h"
#include "common/text_file.h"

namespace brmk {

namespace {

constexpr std::string_view kHeader = "BRMK REPLACEMENT JOURNAL 1";
constexpr std::string_view kPlanned = "PLANNED";
constexpr std::string_view kReplace = "REPLACE";
constexpr std::string_view kEnd = "END";

std::string EntryLine(std::string_view tag, const FileReplacement& names) {
  std::string line(tag);
  for (const std::string* path :
       {&names.work_dos_path, &names.target_dos_path, &names.backup_dos_path}) {
    line += '\t';
    line += *path;
  }
  return line + '\n';
}

bool HoldsControlCharacter(const FileReplacement& names) {
  for (const std::string* path :
       {&names.work_dos_path, &names.target_dos_path, &names.backup_dos_path}) {
    if (std::any_of(path->begin(), path->end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32; })) {
      return true;
    }
  }
  return false;
}

struct JournalText {
  bool is_journal = false;
  bool torn_at_start = false;  // empty, or its first line cut short: nothing was recorded yet
  std::vector<FileReplacement> planned;
  std::vector<FileReplacement> replace;
  bool complete = false;  // the END line follows the replacements
};

// Splits "TAG<tab>work<tab>target<tab>backup"; false for any other line.
bool ParseEntry(std::string_view line, std::string_view& tag, FileReplacement& names) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) {
      break;
    }
    start = tab + 1;
  }
  if (fields.size() != 4 || fields[1].empty()) {
    return false;
  }
  tag = fields[0] == kPlanned ? kPlanned : fields[0] == kReplace ? kReplace : std::string_view();
  names = {fields[2], fields[1], fields[3]};
  return !tag.empty();
}

JournalText ParseJournal(std::string_view bytes) {
  JournalText text;
  const std::string header = std::string(kHeader) + '\n';
  if (bytes.size() < header.size() && header.starts_with(bytes)) {
    text.torn_at_start = true;  // a run that died while it began the journal
    return text;
  }
  const std::vector<std::string> lines = SplitTextLines(bytes);
  if (lines.empty() || lines[0] != kHeader) {
    return text;
  }
  text.is_journal = true;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] == kEnd) {
      // Only an END after the last replacement counts: it is written with them in one piece.
      text.complete = !text.replace.empty() && i + 1 == lines.size();
      continue;
    }
    std::string_view tag;
    FileReplacement names;
    if (!ParseEntry(lines[i], tag, names)) {
      continue;  // a line cut short by a write that did not finish
    }
    (tag == kPlanned ? text.planned : text.replace).push_back(std::move(names));
  }
  return text;
}

// Syncs the directories that the renames of `replacements` changed, side by side.
DosError SyncDirectories(std::span<const FileReplacement> replacements, std::string& failed) {
  std::set<std::string> directories;
  std::vector<std::string_view> paths;  // one in each directory
  for (const FileReplacement& names : replacements) {
    for (const std::string* path : {&names.target_dos_path, &names.backup_dos_path}) {
      if (!path->empty() && directories.insert(DirectoryPart(*path)).second) {
        paths.push_back(*path);
      }
    }
  }
  std::vector<DosError> errors(paths.size(), kOk);
  if (DosError error = SyncTogether({}, paths, errors); error != kOk) {
    failed = paths[static_cast<std::size_t>(
        std::find_if(errors.begin(), errors.end(), [](DosError e) { return e != kOk; }) -
        errors.begin())];
    return error;
  }
  return kOk;
}

DosError ReadJournal(FileHandle handle, std::string& bytes) {
  std::int64_t length = 0;
  if (DosError error = FileLength(handle, length); error != kOk) {
    return error;
  }
  bytes.assign(static_cast<std::size_t>(length), '\0');
  if (length == 0) {
    return kOk;
  }
  return ReadBytesAt(handle, 0, bytes.data(), bytes.size());
}

}  // namespace

JournalOutcome FinishJournal(std::string_view journal_dos_path) {
  JournalOutcome outcome;
  const std::string journal(journal_dos_path);
  auto failed = [&](DosError error, const std::string& dos_path) {
    outcome.kind = JournalOutcome::kFailed;
    outcome.error = error;
    outcome.failed_dos_path = dos_path;
    return outcome;
  };
  // A journal that cannot be seen is none: a place that cannot be reached holds no files to
  // finish, and the program finds out about the files themselves when it opens them.
  if (!FileExists(journal)) {
    return outcome;
  }
  OwnedFile file;
  if (DosError error = OpenFile(journal, file); error != kOk) {
    return failed(error, journal);
  }
  if (DosError error = LockRange(file.handle(), 0, 1); error != kOk) {
    if (error == kLockConflict) {
      outcome.kind = JournalOutcome::kInUse;
      return outcome;
    }
    return failed(error, journal);
  }
  std::string bytes;
  if (DosError error = ReadJournal(file.handle(), bytes); error != kOk) {
    return failed(error, journal);
  }
  const JournalText text = ParseJournal(bytes);
  if (!text.is_journal && !text.torn_at_start) {
    return failed(kInvalidParameter, journal);
  }
  if (text.complete) {
    for (const FileReplacement& names : text.replace) {
      if (!FileExists(names.work_dos_path)) {
        if (LastFileError() == kFileNotFound) {
          continue;  // put in place before the run ended
        }
        return failed(LastFileError(), names.work_dos_path);
      }
      if (names.target_dos_path.empty()) {
        DeleteIgnoringError(names.work_dos_path);
        continue;
      }
      bool backup_failed = false;
      if (DosError error = ReplaceFile(names.work_dos_path, names.target_dos_path,
                                       names.backup_dos_path, &backup_failed);
          error != kOk) {
        return failed(error, backup_failed ? names.backup_dos_path : names.target_dos_path);
      }
      ++outcome.replaced;
    }
    std::string failed_path;
    if (DosError error = SyncDirectories(text.replace, failed_path); error != kOk) {
      return failed(error, failed_path);
    }
    outcome.kind = JournalOutcome::kFinished;
  } else {
    for (const FileReplacement& names : text.planned) {
      DeleteIgnoringError(names.work_dos_path);
    }
    outcome.kind = JournalOutcome::kCleanedUp;
  }
  if (DosError error = DeleteFile(journal); error != kOk) {
    return failed(error, journal);
  }
  // The journal is gone whether or not its directory reaches the disk now; a journal that comes
  // back after a power loss finds its work files gone and is simply deleted again.
  static_cast<void>(SyncDirectoryOf(journal));
  CloseIgnoringError(file.Release());  // deleted: nothing left to report
  return outcome;
}

ReplacementJournal::~ReplacementJournal() {
  if (begun_ && !committed_ && !pending_) {
    DeleteIgnoringError(journal_dos_path_);
  }
  if (file_.is_open()) {
    CloseIgnoringError(file_.Release());  // its contents were synced, or it is deleted
  }
}

DosError ReplacementJournal::Failed(DosError error, const std::string& dos_path) {
  failed_dos_path_ = dos_path;
  return error;
}

DosError ReplacementJournal::Begin(std::span<const FileReplacement> planned) {
  if (begun_) {
    return kInvalidParameter;
  }
  std::string text(kHeader);
  text += '\n';
  for (const FileReplacement& names : planned) {
    if (HoldsControlCharacter(names)) {
      return Failed(kBadFileName, names.work_dos_path);
    }
    text += EntryLine(kPlanned, names);
  }
  const JournalOutcome earlier = FinishJournal(journal_dos_path_);
  if (earlier.kind == JournalOutcome::kInUse) {
    return Failed(kLockConflict, journal_dos_path_);
  }
  if (earlier.kind == JournalOutcome::kFailed) {
    return Failed(earlier.error, earlier.failed_dos_path);
  }
  if (DosError error = OpenOrCreateFile(journal_dos_path_, file_); error != kOk) {
    return Failed(error, journal_dos_path_);
  }
  if (DosError error = LockRange(file_.handle(), 0, 1); error != kOk) {
    CloseIgnoringError(file_.Release());  // nothing was written to it
    if (error != kLockConflict) {
      DeleteIgnoringError(journal_dos_path_);  // made just now; a conflict means it is another's
    }
    return Failed(error, journal_dos_path_);
  }
  begun_ = true;
  if (DosError error = SetFileLength(file_.handle(), 0); error != kOk) {
    return Failed(error, journal_dos_path_);
  }
  if (DosError error = WriteBytes(file_.handle(), text.data(), text.size()); error != kOk) {
    return Failed(error, journal_dos_path_);
  }
  return kOk;
}

DosError ReplacementJournal::Commit(std::span<WorkFile* const> files) {
  if (!begun_ || committed_ || pending_) {
    return kInvalidParameter;
  }
  std::vector<FileReplacement> replacements;
  std::string text;
  for (WorkFile* file : files) {
    replacements.push_back(file->replacement());
    text += EntryLine(kReplace, replacements.back());
  }
  text += kEnd;
  text += '\n';
  // Nothing is replaced yet: a failure here deletes every work file handed over.
  auto before_replacing = [&](DosError error, const std::string& dos_path) {
    for (const FileReplacement& names : replacements) {
      DeleteIgnoringError(names.work_dos_path);
    }
    return Failed(error, dos_path);
  };
  for (WorkFile* file : files) {
    if (DosError error = file->Release(); error != kOk) {
      return before_replacing(error, file->replacement().work_dos_path);
    }
  }
  std::int64_t length = 0;
  if (DosError error = FileLength(file_.handle(), length); error != kOk) {
    return before_replacing(error, journal_dos_path_);
  }
  if (DosError error = SeekFile(file_.handle(), length); error != kOk) {
    return before_replacing(error, journal_dos_path_);
  }
  if (DosError error = WriteBytes(file_.handle(), text.data(), text.size()); error != kOk) {
    return before_replacing(error, journal_dos_path_);
  }
  // The replacements, and the journal's own name, reach the disk before the first rename.
  const FileHandle journal_handle = file_.handle();
  const std::string_view journal_path = journal_dos_path_;
  std::array<DosError, 2> sync_errors{};
  if (DosError error = SyncTogether({&journal_handle, 1}, {&journal_path, 1}, sync_errors);
      error != kOk) {
    return before_replacing(error, journal_dos_path_);
  }

  pending_ = true;  // from here on the journal is what finishes the rewrite
  for (const FileReplacement& names : replacements) {
    if (names.target_dos_path.empty()) {
      DeleteIgnoringError(names.work_dos_path);
      continue;
    }
    bool backup_failed = false;
    if (DosError error = ReplaceFile(names.work_dos_path, names.target_dos_path,
                                     names.backup_dos_path, &backup_failed);
        error != kOk) {
      return Failed(error, backup_failed ? names.backup_dos_path : names.target_dos_path);
    }
  }
  std::string failed_path;
  if (DosError error = SyncDirectories(replacements, failed_path); error != kOk) {
    return Failed(error, failed_path);
  }
  pending_ = false;
  committed_ = true;
  // Every file is in place: a journal that cannot be deleted now only finds its work files gone
  // at the next start.
  DeleteIgnoringError(journal_dos_path_);
  static_cast<void>(SyncDirectoryOf(journal_dos_path_));
  CloseIgnoringError(file_.Release());
  return kOk;
}

}  // namespace brmk
