/*
 * Shows text a page at a time inside a frame. View does the drawing, paging and prompting and
 * pulls its lines through a callback, so a file and a list in memory look the same. For a file the
 * callback is FileLines, which reads block by block and so needs no more than a block and the
 * current line in memory. The error callback is asked once, after the last line shown.
 */
#include "bkfiler/fileops/text_viewer.h"

#include <functional>

#include "bkfiler/screen/messages.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/owned_file.h"
#include "console/console.h"
#include "console/ui/press_a_key.h"
#include "console/ui/saved_area.h"

namespace brmk::bkfiler {

namespace {

constexpr int kFirstTextRow = 3;
constexpr int kTextColumn = 2;
constexpr int kTextColumns = 78;
constexpr int kTextAttribute = 0x0E;
constexpr int kFrameAttribute = 10;
constexpr int kTabColumns = 8;
constexpr char kEndOfText = 26;

// A line of the file as it is shown: tabs expanded, a CR dropped, cut to the frame.
std::string Shown(std::string_view line) {
  std::string shown;
  for (const char c : line) {
    if (c == '\t') {
      // Tab stops are counted in the expanded text: after 3 characters a tab adds 5 blanks, after
      // 8 it adds 8. The cut to the frame therefore comes last.
      shown.append(kTabColumns - shown.size() % kTabColumns, ' ');
    } else if (c != '\r') {
      shown += c;
    }
  }
  return shown.substr(0, kTextColumns);
}

// The lines of an open file, a block at a time; a byte 26 ends the text.
class FileLines {
 public:
  explicit FileLines(FileHandle handle) : handle_(handle) {}

  // The next line; false at the end, or on a read error (error() tells).
  bool Next(std::string& line) {
    line.clear();
    for (;;) {
      const std::size_t feed = buffer_.find('\n', at_);
      if (feed != std::string::npos) {
        line.append(buffer_, at_, feed - at_);
        at_ = feed + 1;
        return true;
      }
      // No line feed is left in the buffer, so its rest is kept in `line` and the next block
      // continues it. A line may span several blocks.
      line.append(buffer_, at_, std::string::npos);
      buffer_.clear();
      at_ = 0;
      if (ended_ || !Fill()) {
        // A last line without a line feed is still handed out, and the call after it returns
        // false. Text gathered before a read error is handed out the same way.
        return !line.empty();
      }
    }
  }
  DosError error() const { return error_; }

 private:
  bool Fill() {
    char block[16 * 1024];
    std::size_t bytes_read = 0;
    const DosError error = ReadBytes(handle_, block, sizeof block, &bytes_read);
    // Reading past the end is no failure here: the bytes that did arrive are still used.
    if (error != kOk && error != kInputPastEnd) {
      error_ = error;
      ended_ = true;
      return false;
    }
    buffer_.assign(block, bytes_read);
    // The text ends at the first byte 26; what follows it in the block is dropped and no further
    // block is read.
    if (const std::size_t end = buffer_.find(kEndOfText); end != std::string::npos) {
      buffer_.resize(end);
      ended_ = true;
    }
    // A block that is not full is taken as the last one. A file that ends exactly at a block's end
    // needs one more read, which brings nothing.
    ended_ = ended_ || bytes_read < sizeof block;
    return !buffer_.empty();
  }

  FileHandle handle_;
  std::string buffer_;
  std::size_t at_ = 0;
  bool ended_ = false;
  DosError error_ = kOk;
};

void DrawViewerFrame(std::string_view name) {
  SetColor(7, 0);
  Cls();
  DrawBox(2, 1, 24, kScreenColumns, 3, kFrameAttribute);
  PrintCentred(" Viewing: (" + std::string(name) + ") ", 1, 0x70);
}

// Shows the lines that `next` gives, a page at a time.
void View(std::string_view name, const std::function<bool(std::string&)>& next,
          const std::function<DosError()>& error) {
  SavedScreenArea before;
  DrawViewerFrame(name);
  Locate(std::nullopt, std::nullopt, false);
  std::string line;
  bool more = next(line);
  int row = kFirstTextRow;
  while (more) {
    // Tested only when another line is waiting, so a text that exactly fills the page ends without
    // the "More?" prompt.
    if (row > kFirstTextRow + kViewerPageLines - 1) {
      PrintAt("More? [Y,n]: Y", 25, 33, kFrameAttribute);
      Locate(25, 46, true);
      const int key = WaitKey();
      ClearBox(25, 1, 25, kScreenColumns, 7);
      Locate(std::nullopt, std::nullopt, false);
      // Only N stops the view; any other key goes on to the next page.
      if (key == 'N' || key == 'n') {
        break;
      }
      ClearBox(kFirstTextRow, kTextColumn, kFirstTextRow + kViewerPageLines - 1, kScreenColumns - 1,
               7);
      row = kFirstTextRow;
    }
    PrintAt(Shown(line), row++, kTextColumn, kTextAttribute);
    more = next(line);
  }
  if (const DosError failed = error(); failed != kOk) {
    // After a full page `row` is one below the text area, so the message goes over the last text
    // row and not onto the frame.
    const int error_row = std::min(row, kFirstTextRow + kViewerPageLines - 1);
    PrintAt("Error Encountered: " + std::to_string(failed), error_row, kTextColumn, kTextAttribute);
  }
  ClearBox(25, 1, 25, kScreenColumns, 7);
  PressAKey(before, PressAKeyRows::kKept);
}

}  // namespace

void ViewTextFile(std::string_view dos_path, std::string_view name) {
  OwnedFile file;
  const DosError opened = OpenFile(dos_path, file, /*read_only=*/true);
  if (opened != kOk) {
    // A file that cannot be opened uses the same screen: no line is given, and the error callback
    // returns the open error for the message.
    View(
        name, [](std::string&) { return false; }, [opened] { return opened; });
    return;
  }
  // Declared after `file`, whose handle it reads from. The callbacks hold it by reference, which
  // works because View is done with them when it returns.
  FileLines lines(file.handle());
  View(
      name, [&lines](std::string& line) { return lines.Next(line); },
      [&lines] { return lines.error(); });
}

void ViewLines(const std::vector<std::string>& lines, std::string_view name) {
  std::size_t next = 0;
  View(
      name,
      [&](std::string& line) {
        if (next >= lines.size()) {
          return false;
        }
        line = lines[next++];
        return true;
      },
      [] { return kOk; });
}

}  // namespace brmk::bkfiler
