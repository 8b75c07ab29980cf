#include "bkcrc/indexer.h"

#include <cstdint>
#include <vector>

#include "bkcrc/message_base.h"
#include "common/clock.h"
#include "common/dir_search.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/sig_files.h"
#include "common/text.h"
#include "common/work_file.h"

namespace brmk {

namespace {

constexpr std::string_view kOutputName = "bkcrc.dat";
// The new index while it is written; it replaces bkcrc.dat only when it is complete.
constexpr std::string_view kWorkName = "bkcrc.$$$";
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

DosError AppendCrcs(WorkFile& output, const std::vector<std::uint32_t>& crcs) {
  if (crcs.empty()) {
    return kOk;
  }
  std::vector<std::uint8_t> bytes(crcs.size() * 4);
  for (std::size_t i = 0; i < crcs.size(); ++i) {
    PutInt32(bytes.data() + 4 * i, crcs[i]);
  }
  return output.Append(bytes.data(), bytes.size());
}

// A failure ends the run before bkcrc.dat is replaced: an index of a SIG file that could not be
// read whole, or one that could not be written whole, would be taken for a true one.
int Failed(std::string_view doing, std::string_view dos_path, DosError error) {
  std::fprintf(stderr, "bkcrc: error %d %.*s %.*s; %.*s is unchanged\n", static_cast<int>(error),
               static_cast<int>(doing.size()), doing.data(), static_cast<int>(dos_path.size()),
               dos_path.data(), static_cast<int>(kOutputName.size()), kOutputName.data());
  return 1;
}

// Indexes every conference of an open SIG file into `output`.
int IndexConferences(std::string_view sig_path, const SigFile& sig, WorkFile& output,
                     std::FILE* screen, std::int64_t& message_count) {
  std::vector<std::uint32_t> crcs;
  for (std::int64_t r = 0; r < sig.conference_count; ++r) {
    Conference conference;
    if (DosError error = ReadConference(sig, r, conference); error != kOk) {
      return Failed("reading", sig_path, error);
    }
    std::fputs("\x1b[10;20HProcessing: '", screen);
    std::fwrite(conference.name.data(), 1, conference.name.size(), screen);
    std::fputs("'\n", screen);
    std::fflush(screen);
    // A base that does not exist is not created: it simply has no messages.
    FileHandle base = kNoHandle;
    if (OpenFile(conference.message_base_path, base, true) != kOk) {
      continue;
    }
    crcs.clear();
    ScanMessageBase(base, crcs);
    CloseIgnoringError(base);  // only read
    if (DosError error = AppendCrcs(output, crcs); error != kOk) {
      return Failed("writing", output.failed_dos_path(), error);
    }
    message_count += static_cast<std::int64_t>(crcs.size());
  }
  return 0;
}

}  // namespace

int RunIndexer(std::string_view tail, std::FILE* screen) {
  if (!NamesAFile(tail)) {
    ShowUsage(screen);
    return 0;
  }
  SigFile sig;
  if (DosError error = OpenSigFile(tail, sig); error != kOk) {
    return Failed("reading", tail, error);
  }
  WorkFile output;
  if (DosError error = output.Create(
          {.target_dos_path = std::string(kOutputName), .work_dos_path = std::string(kWorkName)});
      error != kOk) {
    CloseSigFile(sig);
    return Failed("creating", kWorkName, error);
  }
  std::fputs(kClearScreen.data(), screen);
  std::int64_t message_count = 0;
  int status = IndexConferences(tail, sig, output, screen, message_count);
  CloseSigFile(sig);
  if (status != 0) {
    return status;
  }
  if (DosError error = output.Commit(); error != kOk) {
    return Failed("writing", output.failed_dos_path(), error);
  }
  std::fprintf(screen, "\nMesages Processed: %lld \n", static_cast<long long>(message_count));
  std::fflush(screen);
  return 0;
}

}  // namespace brmk
