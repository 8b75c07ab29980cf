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

namespace brmk {

namespace {

constexpr std::string_view kOutputName = "bkcrc.dat";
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

void AppendCrcs(FileHandle output, const std::vector<std::uint32_t>& crcs) {
  if (crcs.empty()) {
    return;
  }
  std::vector<std::uint8_t> bytes(crcs.size() * 4);
  for (std::size_t i = 0; i < crcs.size(); ++i) {
    PutInt32(bytes.data() + 4 * i, crcs[i]);
  }
  WriteBytes(output, bytes.data(), bytes.size());
}

}  // namespace

void RunIndexer(std::string_view tail, std::FILE* screen) {
  if (!NamesAFile(tail)) {
    ShowUsage(screen);
    return;
  }
  SigFile sig;
  OpenSigFile(tail, sig);
  DeleteFile(kOutputName);
  FileHandle output = kNoHandle;
  CreateFile(kOutputName, output);
  std::fputs(kClearScreen.data(), screen);

  std::int64_t message_count = 0;
  std::vector<std::uint32_t> crcs;
  for (std::int64_t r = 0; r < sig.conference_count; ++r) {
    Conference conference;
    ReadConference(sig, r, conference);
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
    CloseFile(base);
    AppendCrcs(output, crcs);
    message_count += static_cast<std::int64_t>(crcs.size());
  }
  CloseSigFile(sig);
  if (output != kNoHandle) {
    CloseFile(output);
  }
  std::fprintf(screen, "\nMesages Processed: %lld \n", static_cast<long long>(message_count));
  std::fflush(screen);
}

}  // namespace brmk
