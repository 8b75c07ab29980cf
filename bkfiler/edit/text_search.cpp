#include "bkfiler/edit/text_search.h"

#include <algorithm>
#include <string>

#include "bkfiler/program_state.h"
#include "common/files.h"
#include "common/text.h"
#include "console/console.h"
#include "console/ui/saved_area.h"
#include "console/ui/timed_notice.h"
#include "mkbktext/line_editor.h"

namespace brmk::bkfiler {

namespace {

constexpr int kQuestionRow = 13;
constexpr int kFieldColumn = 33;
constexpr int kFieldWidth = 40;
constexpr int kNotFoundTicks = 9;

std::optional<int> EntryHolding(const DirFile& dir, std::int64_t position) {
  for (std::size_t i = 0; i < dir.entries.size(); ++i) {
    const DirEntry& entry = dir.entries[i];
    if (entry.start > 0 && entry.start <= position && position <= entry.end) {
      return static_cast<int>(i) + 1;
    }
  }
  return std::nullopt;
}

// The text to look for: asked for (F6) or the last one (F7), shown on row 13.
std::string TextToFind(bool ask) {
  std::string& last = Program().last_search_text;
  PrintAt("Enter Text to Locate? ", kQuestionRow, 10, 0x0E);
  if (!ask) {
    PrintAt(last, kQuestionRow, kFieldColumn, 0x0E);
    return last;
  }
  std::string field(kFieldWidth, ' ');
  int length = 0;
  LineEditorOptions options;
  options.upper_case = true;
  EditLine(field, length, options, 0x70, 0x70, kQuestionRow, kFieldColumn);
  last = TrimRight(field.substr(0, static_cast<std::size_t>(length)));
  return last;
}

}  // namespace

std::optional<int> FindEntryWithText(const DirFile& dir, std::int64_t start,
                                     std::string_view upper_text) {
  if (upper_text.empty() || start < 1) {
    return std::nullopt;
  }
  std::string block;
  for (std::int64_t position = start; position <= dir.length_bytes; position += kSearchBlockBytes) {
    block.assign(static_cast<std::size_t>(
                     std::min<std::int64_t>(kSearchBlockBytes, dir.length_bytes - position + 1)),
                 '\0');
    std::size_t bytes_read = 0;
    const DosError error =
        ReadBytesAt(dir.handle, position - 1, block.data(), block.size(), &bytes_read);
    if (error != kOk && error != kInputPastEnd) {
      return std::nullopt;
    }
    block = ToUpperAscii(std::string_view(block).substr(0, bytes_read));
    for (std::size_t at = block.find(upper_text); at != std::string::npos;
         at = block.find(upper_text, at + 1)) {
      if (const std::optional<int> entry =
              EntryHolding(dir, position + static_cast<std::int64_t>(at))) {
        return entry;
      }
    }
    if (position + kSearchBlockBytes > dir.loaded_length) {
      break;
    }
  }
  return std::nullopt;
}

KeyResult SearchText(EntryEditor& editor, bool ask) {
  SavedScreenArea before;
  ClearBox(12, 1, 23, kScreenColumns, 7);
  const std::string text = TextToFind(ask);
  if (text.empty() || editor.dir->entries.empty()) {
    return {};
  }
  const std::vector<DirEntry>& entries = editor.dir->entries;
  std::optional<int> found;
  if (ask) {
    found = FindEntryWithText(*editor.dir, entries.front().start, text);
  } else if (editor.current >= 1 && editor.current < static_cast<int>(entries.size())) {
    found = FindEntryWithText(*editor.dir, entries[static_cast<std::size_t>(editor.current)].start,
                              text);
  }
  if (!found) {
    TimedNotice notice;
    notice.text = " Text not Located! ";
    notice.row = 15;
    notice.column = 32;
    notice.attribute = 10;
    notice.ticks = kNotFoundTicks;
    ShowTimedNotice(notice);
    return {};
  }
  before.Restore();
  return {EntryStep::kGoTo, *found};
}

}  // namespace brmk::bkfiler
