// Pack USERS Filebase: main-menu item [C], the "PACK" keyword and the end of a purge. The
// warning (images 13 and 14) and its question, then the passes with their progress lines.

#include <string>

#include "brmksm/bbs/all_nodes_down.h"
#include "brmksm/bbs/sig_data.h"
#include "brmksm/maintenance/index_progress.h"
#include "brmksm/maintenance/maintenance_notices.h"
#include "brmksm/maintenance/pack_users.h"
#include "brmksm/menu/operations.h"
#include "brmksm/program/program_state.h"
#include "brmksm_images.h"
#include "console/console.h"
#include "console/ui/screen_cells.h"
#include "console/ui/yes_no.h"

namespace brmk::brmksm {

namespace {

constexpr int kPackColourImage = 13;
constexpr int kPackMonoImage = 14;
constexpr int kNothingToDoTicks = 18;
constexpr int kAfterCompactionTicks = 24;
constexpr int kAnswerRow = 11;
constexpr int kAnswerColumn = 60;
constexpr int kPassRow = 16;

void ShowWarning() {
  if (Program().monochrome) {
    ShowImage(images::Brmksm(kPackMonoImage), RowOffset(6));
  } else {
    ShowImage(images::Brmksm(kPackColourImage), 0);
  }
}

// The warning's question; true when the SysOp typed Y (the batch form does not ask).
bool Confirmed(bool ask) {
  const bool monochrome = Program().monochrome;
  bool yes = true;
  if (ask) {
    yes = AskYesNo({.question = {.default_yes = false, .strict = true},
                    .row = kAnswerRow,
                    .answer_column = kAnswerColumn,
                    .answer_attribute = monochrome ? 0x0F : 0x0E,
                    .cursor_first_scan_line = 10,
                    .cursor_last_scan_line = 12})
              .yes;
    Locate(std::nullopt, std::nullopt, false);
  } else {
    Locate(kAnswerRow, kAnswerColumn, true, 10, 12);
  }
  if (yes) {
    PrintAt("Y", kAnswerRow, kAnswerColumn, monochrome ? 0x0F : 0x3E);
  }
  return yes;
}

// The progress lines of the passes on row 16: each pass writes its text, and its counts go to
// the column the text leaves for them.
class PassLines {
 public:
  PassLines()
      : text_attribute_(Program().monochrome ? 0x0F : 0x1E), field_(Program().attributes.field) {}

  void Pass(PackPass pass, int sig) {
    switch (pass) {
      case PackPass::kCompacting:
        PrintAt(" WORKING ", 18, 11, Program().monochrome ? 0x87 : ColourAttribute(26, 4));
        PrintAt("- Ensure no other programs access the USERS File! ", 18, 20,
                Program().monochrome ? 0x0F : ColourAttribute(14, 4));
        PrintAt("Writing Record #            ", kPassRow, 25, text_attribute_);
        column_ = 42;
        keep_attributes_ = true;
        break;
      case PackPass::kExtendedUsers:
        // A moment to read the first pass's line by; the batch form has no one to read it.
        if (!Program().batch_mode) {
          WaitTicks(kAfterCompactionTicks);
        }
        PrintAt("Updating QXUSERS.INF File:                  ", kPassRow, 21, text_attribute_);
        PrintAt(std::string(8, ' '), kPassRow, 48, field_);
        column_ = 47;
        keep_attributes_ = false;
        break;
      case PackPass::kSigUsers: {
        const std::string head = "    Updating SIG" + CountText(sig) + " User Pointers:";
        PrintAt(head + std::string(22, ' '), kPassRow, 21, text_attribute_);
        column_ = 21 + static_cast<int>(head.size()) + 1;
        break;
      }
      case PackPass::kPointers:
        PrintAt("   Adjusting USER Record Pointers :                 ", kPassRow, 21,
                text_attribute_);
        column_ = 56;
        break;
      case PackPass::kAliasIndex:
        ShowAliasLine(kPassRow);
        column_ = 0;
        break;
      case PackPass::kUserIndex:
        StartIndexProgress(IndexScreenForm::kAlone);
        break;
    }
  }

  void Count(std::int64_t count) const {
    if (column_ == 0) {
      ShowAliasCount(kPassRow, count);
    } else if (keep_attributes_) {
      PrintKeepingAttributes(CountText(count), kPassRow, column_);
    } else {
      PrintAt(CountText(count), kPassRow, column_, field_);
    }
  }

 private:
  int text_attribute_;
  int field_;
  int column_ = 0;
  bool keep_attributes_ = false;
};

void ShowNothingToDo() {
  ClearBox(16, 6, 18, 70, Program().attributes.field);
  PrintAt(" No Packing is Necessary! ", 18, 27, Program().monochrome ? 0x70 : 0x4E);
  ErrorTone();
  WaitTicks(kNothingToDoTicks);
}

}  // namespace

Flow PackUsers(bool confirm) {
  if (!AllNodesDown()) {
    return NodesInUse();
  }
  ShowWarning();
  if (!Confirmed(confirm)) {
    return kBackToMenu;
  }
  CloseProgramFiles();
  PassLines lines;
  const PackOutcome outcome =
      PackUserFiles(ProgramMaintenanceFiles(),
                    {.pass = [&lines](PackPass pass, int sig) { lines.Pass(pass, sig); },
                     .count = [&lines](std::int64_t count) { lines.Count(count); },
                     .index = IndexProgressOnScreen(IndexScreenForm::kAlone)});
  if (outcome.end.kind == OperationEnd::kNothingToDo) {
    ShowNothingToDo();
    return kBackToMenu;
  }
  if (!outcome.end.ok()) {
    return ReportOperationEnd("Pack", outcome.end);
  }
  FinishIndexProgress();
  // The SIG user files were rewritten SIG by SIG; SIG 0 is current afterwards.
  Program().current_sig = 0;
  return LoadSigData();
}

}  // namespace brmk::brmksm
