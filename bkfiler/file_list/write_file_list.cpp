#include "bkfiler/file_list/write_file_list.h"

#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/dir_list.h"
#include "bkfiler/dirdata/sibling_path.h"
#include "bkfiler/file_list/list_lines.h"
#include "bkfiler/start/program_files.h"
#include "common/dos_path.h"
#include "common/files.h"
#include "common/text.h"
#include "common/text_file.h"
#include "common/work_file.h"

namespace brmk::bkfiler {

namespace {

bool IsMissing(DosError error) {
  return error == kFileNotFound || error == kPathNotFound;
}

// The work file beside the list: its name up to the first "." and ".$$$" (".$$L" for a list
// that is itself named so).
std::string WorkPathOf(std::string_view output_dos_path) {
  std::string work = SiblingPath(output_dos_path, ".$$$");
  if (SameNameIgnoringCase(work, output_dos_path)) {
    work = SiblingPath(output_dos_path, ".$$L");
  }
  return work;
}

// The list is collected in a buffer; with a work file, the buffer goes to it whenever it has
// grown past this many bytes, so that the list is written while it is made.
constexpr std::size_t kFlushBytes = 1024 * 1024;

class ListWriter {
 public:
  // `file`: the open work file the list streams to; none collects the whole list in text().
  ListWriter(const SigFile& sig, ListOutcome& outcome, WorkFile* file)
      : sig_(sig), outcome_(outcome), file_(file) {}

  void Line(std::string_view line) {
    text_ += line;
    text_ += kLineEnd;
  }

  // Writes what is collected to the work file (with `all`, or once it is large).
  DosError Flush(bool all) {
    if (file_ == nullptr || text_.empty() || (!all && text_.size() < kFlushBytes)) {
      return kOk;
    }
    const DosError error = file_->Append(text_.data(), text_.size());
    text_.clear();
    return error == kOk ? kOk : Failed(error, file_->failed_dos_path());
  }

  const std::string& text() const { return text_; }

  DosError Conferences(const ListedConferences& listed) {
    for (int c = listed.range.first; c <= listed.range.last; ++c) {
      Conference conference;
      if (c < 0 || c >= sig_.conference_count || ReadConference(sig_, c, conference) != kOk) {
        outcome_.notes.push_back("conference " + std::to_string(c) + " does not exist");
        continue;
      }
      if (const DosError error = ListConference(conference, listed); error != kOk) {
        return error;
      }
    }
    return kOk;
  }

 private:
  DosError ListConference(const Conference& conference, const ListedConferences& listed) {
    if (conference.dir_lst_path.empty()) {
      return kOk;
    }
    std::vector<DirListEntry> records;
    if (const DosError error = ReadDirList(conference.dir_lst_path, records); error != kOk) {
      if (IsMissing(error)) {
        outcome_.notes.push_back(conference.dir_lst_path + " does not exist");
        return kOk;
      }
      return Failed(error, conference.dir_lst_path);
    }
    for (std::size_t n = 1; n <= records.size(); ++n) {
      if (IsExcluded(listed, static_cast<int>(n))) {
        continue;
      }
      if (const DosError error = ListDir(conference.name, static_cast<int>(n), records[n - 1]);
          error != kOk) {
        return error;
      }
      if (const DosError error = Flush(false); error != kOk) {
        return error;
      }
    }
    return kOk;
  }

  DosError ListDir(const std::string& conference_name, int number, const DirListEntry& record) {
    const std::string heading = DirHeading(conference_name, number, record.category);
    Line(heading);
    Line(HeadingRule(heading));
    std::string& bytes = dir_bytes_;
    if (const DosError error = ReadWholeFile(record.dir_file, bytes); error != kOk) {
      if (IsMissing(error)) {
        outcome_.notes.push_back(record.dir_file + " does not exist");
        return kOk;
      }
      return Failed(error, record.dir_file);
    }
    const std::vector<std::string_view> lines = SplitTextLineViews(bytes);
    std::size_t i = 0;
    if (!lines.empty() && IsDirective(lines[0])) {
      if (const DosError error = IncludeFile(TrimRight(lines[0].substr(1))); error != kOk) {
        return error;
      }
      i = 1;
    }
    for (; i < lines.size() && !IsFileLine(lines[i]); ++i) {
      if (!IsDirective(lines[i])) {
        Line(WithoutScreenCodes(lines[i], false));
      }
    }
    if (i < lines.size()) {
      Line(lines[i++]);
    }
    for (; i < lines.size(); ++i) {
      if (!IsDirective(lines[i])) {
        EntryLine(lines[i]);
      }
    }
    return kOk;
  }

  DosError IncludeFile(const std::string& dos_path) {
    std::string bytes;
    if (const DosError error = ReadWholeFile(dos_path, bytes); error != kOk) {
      if (IsMissing(error)) {
        outcome_.notes.push_back(dos_path + " (an include file) does not exist");
        return kOk;
      }
      return Failed(error, dos_path);
    }
    for (const std::string_view line : SplitTextLineViews(bytes)) {
      if (!IsDirective(line)) {
        Line(WithoutScreenCodes(line, true));
      }
    }
    return kOk;
  }

  // An entry line, its continuation bar shown as a blank.
  void EntryLine(std::string_view line) {
    constexpr std::size_t kBar = kContinuationBarColumn - 1;
    const std::size_t start = text_.size();
    Line(line);
    if (line.size() > kBar && line[kBar] == '|') {
      text_[start + kBar] = ' ';
    }
  }

  // Records the first failure and the file it concerns.
  DosError Failed(DosError error, const std::string& dos_path) {
    if (outcome_.error == kOk) {
      outcome_.error = error;
      outcome_.failed_dos_path = dos_path;
    }
    return error;
  }

  const SigFile& sig_;
  ListOutcome& outcome_;
  WorkFile* file_;
  std::string text_;
  std::string dir_bytes_;  // the DIR file being listed (the buffer is kept from one to the next)
};

// The title, then every conference asked for.
void WriteList(const ListRequest& request, std::string_view bbs_name, const LocalDateTime& now,
               ListWriter& writer) {
  writer.Line(TitleLine(bbs_name));
  writer.Line(DateLine(now));
  writer.Line(" ");
  for (const ListedConferences& listed : request.conferences) {
    if (writer.Conferences(listed) != kOk) {
      return;
    }
  }
}

// Puts `text` in place as the file `output_dos_path`.
DosError WriteWholeList(std::string_view output_dos_path, std::string_view text,
                        std::string& failed_dos_path) {
  WorkFile file;
  DosError error = file.Create({std::string(output_dos_path), WorkPathOf(output_dos_path), ""});
  if (error == kOk) {
    error = file.Append(text.data(), text.size());
  }
  if (error == kOk) {
    error = file.Commit();
  }
  failed_dos_path = file.failed_dos_path();
  return error;
}

}  // namespace

ListOutcome WriteFileList(const ListRequest& request, const std::string& output,
                          std::string_view bbs_name, const SigFile& sig, const LocalDateTime& now) {
  ListOutcome outcome;
  if (output.starts_with('/')) {
    // A host path on no mapped drive: the file routines reach it only from its own directory,
    // where the BBS's relative paths would not be found, so the list is made first.
    ListWriter writer(sig, outcome, nullptr);
    WriteList(request, bbs_name, now, writer);
    if (outcome.error == kOk) {
      outcome.error = InDirectoryOf(output, [&](std::string_view name) {
        return WriteWholeList(name, writer.text(), outcome.failed_dos_path);
      });
    }
    return outcome;
  }
  WorkFile file;
  if (const DosError error = file.Create({output, WorkPathOf(output), ""}); error != kOk) {
    return {error, file.failed_dos_path(), {}};
  }
  ListWriter writer(sig, outcome, &file);
  WriteList(request, bbs_name, now, writer);
  if (outcome.error == kOk && writer.Flush(true) == kOk) {
    if (const DosError error = file.Commit(); error != kOk) {
      outcome.error = error;
      outcome.failed_dos_path = file.failed_dos_path();
    }
  }
  return outcome;
}

}  // namespace brmk::bkfiler
