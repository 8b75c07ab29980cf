/*
 * Shows the node records of a status file in a scrolling window and lets the user run a batch file
 * for the selected one. Start must succeed before Pass is called: it saves the screen, opens and
 * checks the file, reads the records and draws everything. Each Pass may poll the file, which
 * leads through FollowFile and ChangeTest to ReadNodes and a redraw, and then handles at most one
 * key. Drawing works from the record copy, so the last good lines survive a failed poll. The
 * selected node equals top_ + selection_row_ - 1, and each movement keeps it so.
 */
#include "brmknode/node_monitor.h"

#include <algorithm>
#include <string>

#include "brmknode/node_record.h"
#include "brmknode_images.h"
#include "common/clock.h"
#include "common/dir_search.h"
#include "common/dos_path.h"
#include "common/errors.h"
#include "common/process.h"
#include "common/program_start.h"
#include "common/text.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/outside.h"

namespace brmk::brmknode {

namespace {

// The PC clock runs at about 18.2 ticks a second, so a second counted here is slightly shorter
// than a real one.
constexpr int kTicksPerPollSecond = 18;
constexpr int kPollIntervalSeconds = 2;
constexpr int kMidnightPollSeconds = 3;
// A DOS directory search passes over hidden and system files unless their attributes are asked
// for.
constexpr int kAnyFile = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive;

// Box-drawing characters in code page 437.
constexpr char kVertical = '\xB3';
constexpr char kHorizontal = '\xC4';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kLowerHalf = '\xDC';
constexpr char kUpperHalf = '\xDF';
constexpr char kArrowUp = '\x18';
constexpr char kArrowDown = '\x19';

constexpr int kHelpKeyAttr = 0x2E;
constexpr int kHelpWordAttr = 0x2F;
constexpr int kHelpBarAttr = 0x70;
constexpr int kLastRowAttr = 0x78;

// The key names of the help row (columns, 1-based, inclusive); the rest of columns 11-70 holds
// the words between them.
struct ColumnRun {
  int first, last;
};
// These columns are counted from the text HelpRow builds, for instance 23-26 for PgUp and 59-64
// for <ESC> and a blank. A change to that text has to be carried over here.
constexpr ColumnRun kHelpKeyNames[] = {{16, 19}, {23, 26}, {28, 32}, {42, 49}, {59, 64}};

std::string SideBorder() {
  return {kVertical, ' ', kVertical};
}

// The pieces add up to exactly 80 columns, with the words in columns 12 to 69.
std::string HelpRow() {
  std::string row = std::string(" ") + kVertical + std::string(9, ' ') + "Use " + kArrowUp + ' ' +
                    kArrowDown + " or PgUp/PgDn to move, <ENTER> Selects, <ESC> Quits" +
                    std::string(9, ' ') + kVertical + ' ';
  return row;
}

}  // namespace

// The tick count starts again at 0 at midnight. With a last poll at 87000 and now at 1, the first
// test fails and would go on failing for most of a day, but 1 < 3 lets the poll through and the
// caller then stores the new, small time.
bool PollDue(std::int64_t now_seconds, std::int64_t last_poll_seconds) {
  return now_seconds >= last_poll_seconds + kPollIntervalSeconds ||
         now_seconds < kMidnightPollSeconds;
}

// Integer division drops the odd second: 11:00:03 gives 11 + 0 + 2 = 13, the same as 11:00:02.
int TimeStampSum(int hour, int minute, int second) {
  return hour + minute + second / 2 * 2;
}

// This also covers a refused start, since OpenNodeFile can return a reason while the file is still
// open.
NodeMonitor::~NodeMonitor() {
  if (file_ != kNoHandle) {
    CloseIgnoringError(file_);  // only read
  }
}

bool NodeMonitor::Start(std::string_view command_tail) {
  // Comes first, before anything is drawn, because RestoreStartScreen needs this saved screen on
  // each way out.
  start_screen_.emplace();
  Locate(std::nullopt, std::nullopt, false);
  // Kept for RunNodeBatch, which looks for NODE.BAT here.
  startup_directory_ = CurrentDosDirectory();

  path_ = ToUpperAscii(CommandLinePath(WithoutLeadingBlanks(command_tail)));

  monochrome_ = IsMonochromeKind(DisplayKind());
  if (monochrome_) {
    normal_attr_ = 0x07;
    highlight_attr_ = 0x70;
    counter_attr_ = 0x07;
    frame_attr_ = 0x7F;
  }

  if (const std::string refusal = OpenNodeFile(); !refusal.empty()) {
    // The closing lines are set up here as well as the error screen, because that screen goes away
    // again with the key press.
    SetClosingMessage({"brmknode: " + refusal});
    if (path_.empty()) {
      AddClosingLine("Usage: brmknode PATH-OF-NODEINFO.DAT (brmknode --help tells more)");
    } else if (!FileExists(path_)) {
      AddClosingLine(HostPathNote(path_));
    }
    ShowErrorScreen();
    WaitKey();
    RestoreStartScreen();
    return false;
  }

  SetColor(7, 0);
  Cls();
  // A file with 5 nodes gets a box of 5 rows, and one with 14 gets 13 rows and scrolls.
  page_rows_ = std::min(node_count_, kMaxPageRows);
  DrawFrame();
  DrawFooter();
  DrawNodes(1, page_rows_);
  selected_ = 1;
  top_ = 1;
  selection_row_ = 1;
  Highlight();

  last_poll_seconds_ = TicksSinceMidnight() / kTicksPerPollSecond;
  // The records have just been read, so the result is not needed. The call stores the time stamp
  // for later comparison, and as kept_sum_ is still 0, a stamp with any other sum shows the
  // counter as 1.
  ChangeTest(false);
  Locate(2, 56, false);
  return true;
}

bool NodeMonitor::Pass() {
  const std::int64_t now_seconds = TicksSinceMidnight() / kTicksPerPollSecond;
  if (PollDue(now_seconds, last_poll_seconds_)) {
    // Set before the file is tried, so a file that cannot be reached is tried again after the poll
    // interval and not on each pass.
    last_poll_seconds_ = now_seconds;
    if (FollowFile()) {
      if (const int error = ReadNodes(); error == kInputPastEnd) {
        ShowFileProblem("NODEINFO.DAT is shorter than at start-up");
      } else if (error != kOk) {
        ShowFileProblem("NODEINFO.DAT cannot be read (error " + std::to_string(error) + ")");
      }
      DrawNodes(top_, WindowLast());
      // DrawNodes paints its rows in the normal colour, so the selection has to be painted again
      // afterwards.
      Highlight();
    }
  }
  switch (GetKey()) {
    case key::kDown:
    case key::kRight:
      MoveDown();
      break;
    case key::kUp:
    case key::kLeft:
      MoveUp();
      break;
    case key::kPgDn:
      PageDown();
      break;
    case key::kPgUp:
      PageUp();
      break;
    case key::kEnter:
      RunNodeBatch();
      break;
    case key::kEsc:
      RestoreStartScreen();
      return false;
    default:
      break;
  }
  // The loop does not wait for a key, and without this it would keep the processor busy while
  // idle.
  GiveUpSlice();
  return true;
}

int NodeMonitor::WindowLast() const {
  return std::min(top_ + kMaxPageRows - 1, node_count_);
}

void NodeMonitor::DrawFrame() {
  ShowImage(images::Brmknode(monochrome_ ? 2 : 1), 0);
  // Runs one row past the last node line. With 13 nodes the sides cover rows 9 to 22, and
  // DrawFooter then puts the bottom of the inner box on row 22.
  for (int row = kFirstNodeRow; row <= page_rows_ + kFirstNodeRow; ++row) {
    PrintAt(SideBorder(), row, 2, frame_attr_);
    PrintAt(SideBorder(), row, 77, frame_attr_);
    if (!monochrome_) {
      PaintBox(row, 77, row, 77, frame_attr_);
      PaintBox(row, 80, row, 80, frame_attr_);
    }
  }
}

// The footer moves with the number of node rows: 13 rows put its four lines on rows 22 to 25, and
// 3 rows put them on 12 to 15.
void NodeMonitor::DrawFooter() {
  const int inner_bottom = page_rows_ + kFirstNodeRow;
  const int help = inner_bottom + 1;
  const int outer_bottom = inner_bottom + 2;
  const int last = inner_bottom + 3;
  PrintAt(std::string(" ") + kVertical + ' ' + kBottomLeft + std::string(72, kHorizontal) +
              kBottomRight + ' ' + kVertical + ' ',
          inner_bottom, 1, frame_attr_);
  PrintAt(HelpRow(), help, 1, frame_attr_);
  PaintBox(help, 12, help, 69, kHelpBarAttr);
  PrintAt(std::string(" ") + kBottomLeft + std::string(76, kHorizontal) + kBottomRight + ' ',
          outer_bottom, 1, counter_attr_);
  PrintAt(std::string(kScreenColumns, ' '), last, 1, counter_attr_);
  if (monochrome_) {
    return;
  }

  PaintBox(kFirstNodeRow, 1, outer_bottom, 2, frame_attr_);
  PaintBox(kFirstNodeRow, 3, outer_bottom, 4, counter_attr_);
  PaintBox(kFirstNodeRow, 79, outer_bottom, 79, counter_attr_);
  PaintBox(last, 3, last, 78, kLastRowAttr);
  // The whole bar gets the colour of the words first and the key names are painted over it, so
  // this order matters.
  PaintBox(help, 11, help, 70, kHelpWordAttr);
  for (const ColumnRun& run : kHelpKeyNames) {
    PaintBox(help, run.first, help, run.last, kHelpKeyAttr);
  }
  // The half blocks form a shadow, one cell to the right of the bar and 60 cells below it, in
  // columns 12 to 71.
  PrintAt(std::string(1, kLowerHalf), help, 71, kHelpBarAttr);
  PrintAt(std::string(60, kUpperHalf), outer_bottom, 12, kHelpBarAttr);
}

void NodeMonitor::DrawNodeLine(int node, int row) {
  // Nodes count from 1 and the vector from 0. The 72 characters of the line fill columns 5 to 76.
  PrintAt(NodeLine(node, records_[static_cast<std::size_t>(node - 1)]), row, 5, normal_attr_);
  PaintBox(row, 5, row, 76, normal_attr_);
}

void NodeMonitor::DrawNodes(int first, int last) {
  for (int node = first; node <= last; ++node) {
    DrawNodeLine(node, kFirstNodeRow + node - first);
  }
}

void NodeMonitor::Highlight() {
  // With no nodes there is no line to select; the row below the heading is the box's bottom.
  if (node_count_ == 0) {
    return;
  }
  PaintBox(SelectionScreenRow(), 6, SelectionScreenRow(), 75, highlight_attr_);
}

void NodeMonitor::RemoveHighlight() {
  PaintBox(SelectionScreenRow(), 5, SelectionScreenRow(), 76, normal_attr_);
}

// Moves the lines by one row and leaves the freed row blank for the caller to draw. With 13 rows
// and `up`, rows 10-21 go to 9-20 and row 21 is cleared. The source is saved in full before it is
// put back, so the overlap does no harm, and a window of one row is only cleared.
void NodeMonitor::ScrollWindow(bool up) {
  const int top_row = kFirstNodeRow;
  const int bottom_row = kFirstNodeRow + page_rows_ - 1;
  if (bottom_row > top_row) {
    if (up) {
      RestoreRect(top_row, 6, bottom_row - 1, 75, SaveRect(top_row + 1, 6, bottom_row, 75));
    } else {
      RestoreRect(top_row + 1, 6, bottom_row, 75, SaveRect(top_row, 6, bottom_row - 1, 75));
    }
  }
  const int vacated = up ? bottom_row : top_row;
  ClearBox(vacated, 6, vacated, 75, normal_attr_);
}

std::string NodeMonitor::OpenNodeFile() {
  if (!FileExists(path_)) {
    return path_.empty() ? "no NODEINFO.DAT named" : path_ + " cannot be found";
  }
  // The BBS nodes keep the file open and write to it; the monitor only ever reads.
  if (const int error = OpenFile(path_, file_, true); error != kOk) {
    file_ = kNoHandle;
    return path_ + " cannot be opened (error " + std::to_string(error) + ")";
  }
  std::int64_t length_bytes = 0;
  if (const int error = FileLength(file_, length_bytes); error != kOk) {
    return path_ + " cannot be read (error " + std::to_string(error) + ")";
  }
  // One record alone is accepted and means no nodes, because the first record is not a node's. A
  // file of 1920 bytes has 15 records and so 14 nodes.
  if (length_bytes < kNodeStatusRecordBytes || length_bytes % kNodeStatusRecordBytes != 0) {
    return path_ + " is " + std::to_string(length_bytes) +
           " bytes long, not a whole number of 128-byte records";
  }
  // Taken from the open handle and not from the path, so it names the file that is really being
  // read.
  if (const int error = IdentifyFile(file_, identity_); error != kOk) {
    return path_ + " cannot be read (error " + std::to_string(error) + ")";
  }
  node_count_ = static_cast<int>(length_bytes / kNodeStatusRecordBytes - 1);
  records_.assign(static_cast<std::size_t>(node_count_), NodeStatusRecord{});
  if (const int error = ReadNodes(); error != kOk) {
    return path_ + " cannot be read (error " + std::to_string(error) + ")";
  }
  return "";
}

// Skips the first record and reads as many nodes as were counted at start-up. Nodes added to the
// file later are not shown, and a file that has become shorter gives kInputPastEnd.
int NodeMonitor::ReadNodes() {
  if (records_.empty()) {
    return kOk;
  }
  if (const int error = SeekFile(file_, kNodeStatusRecordBytes); error != kOk) {
    return error;
  }
  return ReadBytes(file_, records_.data(), records_.size() * sizeof(NodeStatusRecord));
}

bool NodeMonitor::FollowFile() {
  FileIdentity named;
  if (const int error = IdentifyPath(path_, named); error != kOk) {
    ShowFileProblem(error == kFileNotFound || error == kPathNotFound
                        ? "NODEINFO.DAT cannot be found"
                        : "NODEINFO.DAT cannot be reached (error " + std::to_string(error) + ")");
    return false;
  }
  // An open handle stays with the old file when another is renamed over it, so the identity behind
  // the name is compared. No handle means that an earlier reopening failed, and the next success
  // then counts as a replacement.
  const bool replaced = file_ == kNoHandle || named != identity_;
  if (replaced) {
    if (file_ != kNoHandle) {
      CloseIgnoringError(file_);  // only read
      file_ = kNoHandle;
    }
    int error = OpenFile(path_, file_, true);
    if (error == kOk) {
      error = IdentifyFile(file_, identity_);
    }
    if (error != kOk) {
      if (file_ != kNoHandle) {
        CloseIgnoringError(file_);
      }
      file_ = kNoHandle;
      ShowFileProblem("NODEINFO.DAT cannot be opened (error " + std::to_string(error) + ")");
      return false;
    }
  }
  ClearFileProblem();
  return ChangeTest(replaced);
}

void NodeMonitor::ShowFileProblem(const std::string& text) {
  // The message has columns 6 to 55, 50 characters, because the read counter starts at column 56.
  // Clearing first removes the rest of a longer message.
  ClearBox(6, 6, 6, 55, counter_attr_);
  PrintAt(text.substr(0, 50), 6, 6, highlight_attr_);
  problem_shown_ = true;
}

void NodeMonitor::ClearFileProblem() {
  if (problem_shown_) {
    ClearBox(6, 6, 6, 55, counter_attr_);
    problem_shown_ = false;
  }
}

bool NodeMonitor::ChangeTest(bool replaced) {
  DirSearch search;
  FoundFile found;
  if (search.First(path_, kAnyFile, found) != kOk) {
    return false;
  }
  const int sum = TimeStampSum(found.hour, found.minute, found.second);
  // A replacement counts as a change even when the new file has the same time stamp.
  if (sum == kept_sum_ && !replaced) {
    return false;
  }
  ++reads_;
  PrintAt("Nodeinfo Reads: " + std::to_string(reads_), 6, 56, counter_attr_);
  kept_sum_ = sum;
  return true;
}

void NodeMonitor::ShowErrorScreen() {
  SetColor(7, 0);
  Cls();
  Locate(7, 1);
  WriteTeletype("\x1b[1;33;41m Incorrect NODEINFO.DAT.dat file ");
  Locate(9, 1);
  WriteTeletype("\x1b[0;31;47m Ensure `\x1b[1;34;47m" + path_ +
                "\x1b[0;31;47m' exists and is formatted with 128 byte records! ");
  Locate(11, 1);
  WriteTeletype(
      "\x1b[0;1;36;42m BRMKNODE Syntax: \x1b[1;37;41m brmknode c:\\brmk\\bksys\\nodeinfo.dat ");
  Locate(13, 20);
  WriteTeletype("\x1b[0;1;5;37;41m Press a Key \x1b[0;40m");
}

void NodeMonitor::RestoreStartScreen() {
  start_screen_->RestoreForCommandLine();
}

void NodeMonitor::MoveDown() {
  if (selected_ >= node_count_) {
    return;
  }
  RemoveHighlight();
  ++selected_;
  // On the last row the lines move and the selection stays, and elsewhere the selection moves.
  // With 14 nodes and node 13 selected, top_ becomes 2 and node 14 appears on row 13.
  if (selection_row_ == page_rows_) {
    ScrollWindow(true);
    ++top_;
  } else {
    ++selection_row_;
  }
  DrawNodeLine(selected_, SelectionScreenRow());
  Highlight();
}

void NodeMonitor::MoveUp() {
  if (selected_ <= 1) {
    return;
  }
  RemoveHighlight();
  --selected_;
  if (selection_row_ == 1) {
    ScrollWindow(false);
    --top_;
  } else {
    --selection_row_;
  }
  DrawNodeLine(selected_, SelectionScreenRow());
  Highlight();
}

// The new window starts 13 nodes after the selection but is pulled back so that it ends with the
// last node. With 30 nodes, node 1 leads to 14-26, and from 14 the start of 27 would run to 39, so
// 18-30 is shown. The first test ensures more than 13 nodes, so the start cannot fall below 1.
void NodeMonitor::PageDown() {
  if (node_count_ <= WindowLast()) {
    return;
  }
  RemoveHighlight();
  int first = selected_ + kMaxPageRows;
  if (first > node_count_) {
    first = node_count_ - (kMaxPageRows - 1);
  }
  int last = first + kMaxPageRows - 1;
  if (last > node_count_) {
    last = node_count_;
    first = node_count_ - (kMaxPageRows - 1);
  }
  DrawNodes(first, last);
  top_ = first;
  selected_ = first;
  selection_row_ = 1;
  Highlight();
}

// Does nothing while the window is at the top. Otherwise the window starts 13 nodes before the
// selection, or at node 1: node 20 leads to 7-19 and node 5 to 1-13.
void NodeMonitor::PageUp() {
  if (WindowLast() <= kMaxPageRows || selected_ <= 1) {
    return;
  }
  RemoveHighlight();
  const int first = std::max(selected_ - kMaxPageRows, 1);
  DrawNodes(first, first + kMaxPageRows - 1);
  top_ = first;
  selected_ = first;
  selection_row_ = 1;
  Highlight();
}

void NodeMonitor::RunNodeBatch() {
  // The monitor and its hidden cursor come back when the batch file has run.
  const SavedScreenArea monitor_screen;
  Cls();
  Locate(std::nullopt, std::nullopt, true);
  // NODE.BAT lies in the start-up directory; a missing batch file runs nothing.
  const std::string batch = FindBatchFile(startup_directory_, "NODE.BAT");
  if (!batch.empty()) {
    // For node 12 the batch file gets the two arguments NODE12 and 12.
    const std::string number = std::to_string(selected_);
    int exit_status = 0;
    // A batch file that cannot be run (no command interpreter) does nothing, as a missing one
    // does; what the batch file itself does is its own business.
    static_cast<void>(RunBatchOutside(batch, {"NODE" + number, number}, exit_status));
  }
}

int RunNodeMonitor(std::string_view command_tail) {
  NodeMonitor monitor;
  if (!monitor.Start(command_tail)) {
    return 1;
  }
  while (monitor.Pass()) {
  }
  return 0;
}

}  // namespace brmk::brmknode
