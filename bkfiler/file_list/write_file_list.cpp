#include "bkfiler/file_list/write_file_list.h"

#include "bkfiler/dirdata/dir_lines.h"
#include "bkfiler/dirdata/dir_list.h"
#include "bkfiler/dirdata/sibling_path.h"
#include "bkfiler/file_list/list_lines.h"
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

class ListWriter {
 public:
  ListWriter(const SigFile& sig, ListOutcome& outcome) : sig_(sig), outcome_(outcome) {}

  DosError Create(std::string_view output_dos_path) {
    return Failed(file_.Create({std::string(output_dos_path), WorkPathOf(output_dos_path), ""}),
                  "");
  }

  DosError Line(std::string_view text) {
    if (const DosError error = file_.Append(text.data(), text.size()); error != kOk) {
      return Failed(error, "");
    }
    return Failed(file_.Append(kLineEnd.data(), kLineEnd.size()), "");
  }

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

  DosError Commit() { return Failed(file_.Commit(), ""); }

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
    }
    return kOk;
  }

  DosError ListDir(const std::string& conference_name, int number, const DirListEntry& record) {
    const std::string heading = DirHeading(conference_name, number, record.category);
    if (const DosError error = Line(heading); error != kOk) {
      return error;
    }
    if (const DosError error = Line(HeadingRule(heading)); error != kOk) {
      return error;
    }
    std::string bytes;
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
        if (const DosError error = Line(WithoutScreenCodes(lines[i], false)); error != kOk) {
          return error;
        }
      }
    }
    if (i < lines.size()) {
      if (const DosError error = Line(lines[i++]); error != kOk) {
        return error;
      }
    }
    for (; i < lines.size(); ++i) {
      if (!IsDirective(lines[i])) {
        if (const DosError error = EntryLine(lines[i]); error != kOk) {
          return error;
        }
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
        if (const DosError error = Line(WithoutScreenCodes(line, true)); error != kOk) {
          return error;
        }
      }
    }
    return kOk;
  }

  // An entry line, its continuation bar shown as a blank.
  DosError EntryLine(std::string_view line) {
    constexpr std::size_t kBar = kContinuationBarColumn - 1;
    if (line.size() <= kBar || line[kBar] != '|') {
      return Line(line);
    }
    if (const DosError error = file_.Append(line.data(), kBar); error != kOk) {
      return Failed(error, "");
    }
    return Line(" " + std::string(line.substr(kBar + 1)));
  }

  // Records the first failure and the file it concerns (the work file's own when `dos_path` is
  // empty).
  DosError Failed(DosError error, const std::string& dos_path) {
    if (error != kOk && outcome_.error == kOk) {
      outcome_.error = error;
      outcome_.failed_dos_path = dos_path.empty() ? file_.failed_dos_path() : dos_path;
    }
    return error;
  }

  const SigFile& sig_;
  ListOutcome& outcome_;
  WorkFile file_;
};

}  // namespace

ListOutcome WriteFileList(const ListRequest& request, std::string_view output_dos_path,
                          std::string_view bbs_name, const SigFile& sig,
                          const LocalDateTime& now) {
  ListOutcome outcome;
  ListWriter writer(sig, outcome);
  if (writer.Create(output_dos_path) != kOk || writer.Line(TitleLine(bbs_name)) != kOk ||
      writer.Line(DateLine(now)) != kOk || writer.Line(" ") != kOk) {
    return outcome;
  }
  for (const ListedConferences& listed : request.conferences) {
    if (writer.Conferences(listed) != kOk) {
      return outcome;
    }
  }
  static_cast<void>(writer.Commit());
  return outcome;
}

}  // namespace brmk::bkfiler
