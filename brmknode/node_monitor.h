#pragma once
// The node monitor: a window of up to 13 node lines over NODEINFO.DAT, redrawn whenever the
// file's time stamp changes or its name comes to lead to another file (one renamed over it or
// created anew), with the selection moved by the cursor keys and NODE.BAT run for the selected
// node on ENTER.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/node_status.h"
#include "console/ui/saved_area.h"

namespace brmk::brmknode {

// True when the main loop polls: 2 seconds after the last poll, or on every pass in the first
// three seconds after midnight (seconds of 18 ticks since midnight).
bool PollDue(std::int64_t now_seconds, std::int64_t last_poll_seconds);

// The change-test sum of a directory-entry time: hour + minute + second, the second in the
// 2-second steps of a DOS directory entry.
int TimeStampSum(int hour, int minute, int second);

class NodeMonitor {
 public:
  NodeMonitor() = default;
  NodeMonitor(const NodeMonitor&) = delete;
  NodeMonitor& operator=(const NodeMonitor&) = delete;
  ~NodeMonitor();

  // Start-up: saves the screen, takes the path from the command tail, validates and reads the
  // file and draws the monitor. Returns false when the file was refused (missing, of a wrong
  // length, or unreadable): the error screen has been shown, the closing message says why, a
  // key has been awaited and the start-up screen restored.
  bool Start(std::string_view command_tail);
  // One pass of the main loop: a poll when one is due, one key (if any), a time-slice release.
  // Returns false once ESC has restored the start-up screen.
  bool Pass();

  int SelectedNode() const { return selected_; }
  int WindowTop() const { return top_; }

 private:
  // The window's last node: min(top + 12, N).
  int WindowLast() const;
  int SelectionScreenRow() const { return kFirstNodeRow + selection_row_ - 1; }

  void DrawFrame();
  void DrawFooter();
  void DrawNodeLine(int node, int row);
  void DrawNodes(int first, int last);
  void Highlight();
  void RemoveHighlight();
  void ScrollWindow(bool up);
  // Opens the file and validates its length: "" when it can be monitored, else why not.
  std::string OpenNodeFile();
  // Reads the node area into the record copy; a short or failed read leaves the rest as it was.
  int ReadNodes();
  // The poll: follows the name to the file it leads to now (reopening it when it has been
  // replaced) and runs the change test. True when the records are to be read again.
  bool FollowFile();
  // The change test: true (and the counter shown) when the time-stamp sum differs, or always
  // when `replaced`.
  bool ChangeTest(bool replaced);
  // A line on row 6 of the inner box while the file cannot be followed or read; the last node
  // lines stay as they were read.
  void ShowFileProblem(const std::string& text);
  void ClearFileProblem();
  void ShowErrorScreen();
  void RestoreStartScreen();

  void MoveDown();
  void MoveUp();
  void PageDown();
  void PageUp();
  void RunNodeBatch();

  static constexpr int kFirstNodeRow = 9;
  static constexpr int kMaxPageRows = 13;

  std::string path_;
  std::string startup_directory_;
  bool monochrome_ = false;
  int normal_attr_ = 0x70, highlight_attr_ = 0x0E, counter_attr_ = 0x70, frame_attr_ = 0x7F;

  FileHandle file_ = kNoHandle;
  FileIdentity identity_;                  // of the file open as file_
  std::vector<NodeStatusRecord> records_;  // nodes 1..N
  int node_count_ = 0;                     // N
  int page_rows_ = 0;                      // P
  int selected_ = 1;
  int top_ = 1;
  int selection_row_ = 1;  // 1..P

  std::int64_t last_poll_seconds_ = 0;
  int kept_sum_ = 0;
  std::uint16_t reads_ = 0;
  bool problem_shown_ = false;

  // The screen and cursor the monitor found, put back when it ends.
  std::optional<SavedScreenArea> start_screen_;
};

// The whole program for a command tail; returns the exit status: 0, or 1 when the file was
// refused.
int RunNodeMonitor(std::string_view command_tail);

}  // namespace brmk::brmknode
