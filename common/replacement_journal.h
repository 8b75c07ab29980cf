#pragma once
// The journal of a rewrite of several files that must stay in step (a user file with the files
// addressed by its record numbers, a set of index files). The new files are built as work files
// (work_file.h); only when every one of them is complete and synced are they put in place, one
// rename after another, and a run that dies on the way (power loss, SIGKILL) is finished by the
// next one with FinishJournal, so that the files are either all the old ones or all the new ones.
//
// The journal is a small text file beside the files (one line each, LF-terminated):
//   BRMK REPLACEMENT JOURNAL 1
//   PLANNED <work> <target> <backup>    every work file of the rewrite, written by Begin
//   REPLACE <work> <target> <backup>    the replacements, in order, appended by Commit
//   END
// with the three DOS paths separated by tabs (an empty target is a scratch file, an empty backup
// keeps no backup). While a rewrite runs its program holds a lock on the journal, so that no
// other program takes a live rewrite for a dead one.
//
// Finishing a journal: without its END line nothing was replaced yet, and the planned work files
// are deleted (a journal cut short in its first line, by a run that died as it began, lists
// none); with it, every replacement whose work file still exists is carried out (a rename
// is one step, so a work file that is gone was put in place). The journal is deleted once the
// renames are on the disk.

#include <span>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/owned_file.h"
#include "common/work_file.h"

namespace brmk {

// What FinishJournal found and did.
struct JournalOutcome {
  enum Kind {
    kNone,       // there was no journal
    kInUse,      // another program holds it: its rewrite is still running, and it is left alone
    kCleanedUp,  // a rewrite that ended before replacing anything: its work files are removed
    kFinished,   // a rewrite that ended while replacing: the rest of its files are in place
    kFailed,     // it could not be read or finished: `error` and `failed_dos_path` tell why
  } kind = kNone;
  int replaced = 0;  // files put in place by this call
  DosError error = kOk;
  std::string failed_dos_path;
};

// Finishes the journal at `journal_dos_path` if there is one (see above). A journal that cannot
// be finished stays where it is, for a later try.
JournalOutcome FinishJournal(std::string_view journal_dos_path);

class ReplacementJournal {
 public:
  explicit ReplacementJournal(std::string journal_dos_path)
      : journal_dos_path_(std::move(journal_dos_path)) {}
  ReplacementJournal(const ReplacementJournal&) = delete;
  ReplacementJournal& operator=(const ReplacementJournal&) = delete;
  // A journal begun and not committed is deleted (the rewrite did not happen); one whose Commit
  // failed half-way stays for the next start.
  ~ReplacementJournal();

  // Creates the journal, takes its lock and records the work files about to be built. A journal
  // left by a run that died is finished first; one that another program holds gives 85 (locking
  // conflict). A path holding a control character gives 64.
  [[nodiscard]] DosError Begin(std::span<const FileReplacement> planned);

  // Pre: Begin succeeded; every work file is finished. Hands the work files over (Release),
  // records the replacements, syncs the journal, puts the files in place in the order given,
  // syncs their directories and deletes the journal. A failure before the first rename leaves
  // every target as it was and deletes the work files; a failure after it leaves the journal
  // for FinishJournal at the next start (pending()).
  [[nodiscard]] DosError Commit(std::span<WorkFile* const> files);

  // True when Commit failed after it had begun to put files in place.
  bool pending() const { return pending_; }
  // The file the failure concerns (the journal, a work file, a target or a backup).
  const std::string& failed_dos_path() const { return failed_dos_path_; }
  const std::string& dos_path() const { return journal_dos_path_; }

 private:
  DosError Failed(DosError error, const std::string& dos_path);

  std::string journal_dos_path_;
  OwnedFile file_;
  bool begun_ = false;
  bool committed_ = false;
  bool pending_ = false;
  std::string failed_dos_path_;
};

}  // namespace brmk
