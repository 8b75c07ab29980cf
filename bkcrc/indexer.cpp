#include "bkcrc/indexer.h"

#include <cstdint>
#include <string>

#include "bkcrc/message_base.h"
#include "common/clock.h"
#include "common/dir_search.h"
#include "common/dos_path.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/sig_files.h"
#include "common/text.h"
#include "common/work_file.h"
#include "console/cp437.h"

namespace brmk::bkcrc {

namespace {

constexpr std::string_view kOutputName = "bkcrc.dat";
constexpr std::string_view kWorkName = "bkcrc.$$$";
// Passed to fputs through data(), which needs the terminating null that the literal provides.
constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";

// A tone on a terminal: the bell, then the note's duration.
void Tone(std::FILE* screen, int duration_ticks) {
  std::fputc('\a', screen);
  std::fflush(screen);
  Clock().SleepTicks(duration_ticks);
}

void ShowUsage(std::FILE* screen) {
  std::fputs(kClearScreen.data(), screen);
  std::fputs("\x1b[10;5H", screen);
  std::fputs("\x1b[0;31;47mImproper command line to start BKCRC!\x1b[0m\n", screen);
  std::fputs("\n", screen);
  std::fputs("\x1b[1;33;44mExample - \x1b[1;36;44mBKCRC C:\\BRMK\\BKSYS\\SIG0000.@@@\x1b[0m\n",
             screen);
  // 100 Hz for 2 ticks, 300 Hz for 3, 60 Hz for 1: the bell cannot vary its pitch.
  Tone(screen, 2);
  Tone(screen, 3);
  Tone(screen, 1);
}

// True when a directory search for the name finds a file (not a directory).
bool NamesAFile(std::string_view tail) {
  if (tail.empty()) {
    return false;
  }
  DirSearch search;
  FoundFile found;
  return search.First(tail, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive, found) == kOk;
}

// The CRCs of a run, written as bkcrc.dat's 4-byte little-endian entries into its work file.
// The first failed write is kept; the work file is then abandoned and takes no more.
class IndexOutput final : public CrcSink {
 public:
  explicit IndexOutput(WorkFile& file) : file_(file) {}
  void Add(std::uint32_t crc) override {
    std::uint8_t entry[4];
    PutInt32(entry, crc);
    if (error_ == kOk) {
      error_ = file_.Append(entry, sizeof entry);
    }
    ++count_;
  }
  std::int64_t count() const { return count_; }
  DosError error() const { return error_; }

 private:
  WorkFile& file_;
  std::int64_t count_ = 0;
  DosError error_ = kOk;
};

// The path of a conference's message base as DOS opened it: up to its first NUL byte, without
// the blanks before that.
std::string MessageBasePath(const Conference& conference) {
  const std::string& field = conference.message_base_path;
  return TrimRight(std::string_view(field).substr(0, field.find('\0')));
}

// "File not found (error 53)".
std::string Reason(DosError error) {
  return std::string(ErrorTextOf(error)) + " (error " + std::to_string(static_cast<int>(error)) +
         ")";
}

// The SIG file's path is the command line's, as the SysOp typed it.
void ReportUnreadableSig(std::FILE* errors, std::string_view sig_path, DosError error) {
  std::fprintf(errors, "bkcrc: cannot read the SIG file %.*s: %s; the old %s is left as it was\n",
               static_cast<int>(sig_path.size()), sig_path.data(), Reason(error).c_str(),
               kOutputName.data());
}

// True for the errors of a path that leads nowhere: a missing file or directory, an unmapped
// drive.
bool NotFound(DosError error) {
  return error == kFileNotFound || error == kPathNotFound || error == kInvalidDrive;
}

// The line after a message about a path that leads nowhere: the host path that was tried and the
// drive mapping, so that a wrong or missing BRMK_DRIVES shows at once. It quotes the path's own
// bytes, so it is written as glyphs too.
void ReportHostPathTried(std::FILE* errors, std::string_view dos_path) {
  std::fprintf(errors, "%s\n", Cp437ToUtf8(HostPathNote(dos_path)).c_str());
}

// The path and the name come from the SIG file: their CP437 codes are written as UTF-8 glyphs,
// control codes included, so that they cannot act on the terminal.
void ReportUnreadableBase(std::FILE* errors, const std::string& path, const Conference& conference,
                          DosError error) {
  std::fprintf(errors, "bkcrc: cannot read the message base \"%s\" of conference \"%s\": %s\n",
               Cp437ToUtf8(path).c_str(), Cp437ToUtf8(conference.name).c_str(),
               Reason(error).c_str());
  if (NotFound(error)) {
    ReportHostPathTried(errors, path);
  }
}

void ReportUnwrittenIndex(std::FILE* errors, const WorkFile& output, DosError error) {
  std::fprintf(errors, "bkcrc: cannot write %s (%s: %s); the old %s is left as it was\n",
               kOutputName.data(), output.failed_dos_path().c_str(), Reason(error).c_str(),
               kOutputName.data());
}

}  // namespace

int RunIndexer(std::string_view tail, std::FILE* screen, std::FILE* errors) {
  if (!NamesAFile(tail)) {
    ShowUsage(screen);
    // The screen is the old program's; a caller (a script, cron) also learns that nothing
    // was indexed.
    if (tail.empty()) {
      std::fputs("bkcrc: no SIG file named (bkcrc --help shows how to start it)\n", errors);
    } else {
      std::fprintf(errors, "bkcrc: \"%s\" names no SIG file; nothing was indexed\n",
                   Cp437ToUtf8(tail).c_str());
      ReportHostPathTried(errors, tail);
    }
    return kUsageStatus;
  }
  SigFile sig;
  if (DosError error = OpenSigFile(tail, sig); error != kOk) {
    ReportUnreadableSig(errors, tail, error);
    return 1;
  }
  // bkcrc.dat is built beside the old one and takes its place only when the run succeeded.
  WorkFile output;
  if (DosError error = output.Create(
          {.target_dos_path = std::string(kOutputName), .work_dos_path = std::string(kWorkName)});
      error != kOk) {
    CloseSigFile(sig);
    ReportUnwrittenIndex(errors, output, error);
    return 1;
  }
  std::fputs(kClearScreen.data(), screen);

  ScanBuffer buffer;
  IndexOutput index(output);
  DosError sig_error = kOk;
  for (std::int64_t r = 0; r < sig.conference_count && index.error() == kOk; ++r) {
    Conference conference;
    if (sig_error = ReadConference(sig, r, conference); sig_error != kOk) {
      break;
    }
    std::fprintf(screen, "\x1b[10;20HProcessing: '%s'\n", Cp437ToUtf8(conference.name).c_str());
    std::fflush(screen);
    // A base that does not exist is not created: it simply has no messages.
    const std::string path = MessageBasePath(conference);
    FileHandle base = kNoHandle;
    if (DosError error = OpenFile(path, base, true); error != kOk) {
      ReportUnreadableBase(errors, path, conference, error);
      continue;
    }
    const DosError error = ScanMessageBase(base, buffer, index);
    CloseIgnoringError(base);  // only read
    if (error != kOk) {
      ReportUnreadableBase(errors, path, conference, error);
    }
  }
  CloseSigFile(sig);
  if (sig_error != kOk) {
    ReportUnreadableSig(errors, tail, sig_error);
    return 1;
  }
  if (DosError error = index.error() != kOk ? index.error() : output.Commit(); error != kOk) {
    ReportUnwrittenIndex(errors, output, error);
    return 1;
  }
  std::fprintf(screen, "\nMesages Processed: %lld \n", static_cast<long long>(index.count()));
  std::fflush(screen);
  return 0;
}

}  // namespace brmk::bkcrc
