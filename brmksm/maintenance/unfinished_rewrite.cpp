/*
 * Settles a leftover journal for the user files and turns its outcome into the program's next
 * step. FinishJournal does the file work, and the switch here decides what the user is told. With
 * no journal, or once the rewrite has been undone or completed, control reaches the shared return
 * at the end, while a journal in use or one that cannot be finished leaves early through
 * EndWithMessage.
 */
#include "brmksm/maintenance/unfinished_rewrite.h"

#include <string>

#include "brmksm/maintenance/maintenance_notices.h"
#include "brmksm/program/fatal_message.h"
#include "brmksm/program/program_state.h"
#include "common/replacement_journal.h"
#include "console/console.h"
#include "console/ui/timed_notice.h"

namespace brmk::brmksm {

namespace {

constexpr int kNoticeTicks = 54;

void Tell(const std::string& line) {
  AddClosingLine(line);
  ShowTimedNotice({.text = line, .row = 12, .column = 1, .attribute = 0x0F, .ticks = kNoticeTicks});
}

}  // namespace

Flow FinishUnfinishedRewrite() {
  const std::string journal = ProgramMaintenanceFiles().Journal();
  const JournalOutcome outcome = FinishJournal(journal);
  switch (outcome.kind) {
    case JournalOutcome::kNone:
      break;
    case JournalOutcome::kCleanedUp:
      Tell("An unfinished rewrite of the user files was undone: they are as they were.");
      break;
    case JournalOutcome::kFinished:
      Tell("An unfinished rewrite of the user files was finished: " +
           std::to_string(outcome.replaced) + " more file(s) put in place.");
      break;
    // Going on here would let this run read or write the user files in the middle of the other
    // program's rewrite.
    case JournalOutcome::kInUse:
      return EndWithMessage({"Another program is rewriting the user files now (" + journal + ").",
                             "Start BRMKSM again when it has finished."});
    case JournalOutcome::kFailed:
      return EndWithMessage({"An unfinished rewrite of the user files (" + journal + ")",
                             "cannot be finished: error " + std::to_string(outcome.error) + " on " +
                                 outcome.failed_dos_path + "."});
  }
  return kBackToMenu;
}

}  // namespace brmk::brmksm
