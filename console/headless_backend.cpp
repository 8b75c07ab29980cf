#include "console/headless_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "common/clock.h"

namespace brmk {
namespace {

constexpr LocalDateTime kDefaultStart = {1996, 5, 15, 12, 0, 0, 0, 3};
constexpr int kDefaultDisplayKind = 7;

// BRMK_HEADLESS_NOW as "YYYY-MM-DD HH:MM:SS"; the default date when unset or malformed.
LocalDateTime StartDateTime() {
  const char* text = std::getenv("BRMK_HEADLESS_NOW");
  LocalDateTime start = kDefaultStart;
  if (text != nullptr) {
    LocalDateTime parsed;
    // All six numbers must be read: a date without a time gives only three and leaves the default
    // in place.
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &parsed.year, &parsed.month, &parsed.day,
                    &parsed.hour, &parsed.minute, &parsed.second) == 6 &&
        parsed.month >= 1 && parsed.month <= 12 && parsed.day >= 1 && parsed.day <= 31 &&
        parsed.hour >= 0 && parsed.hour < 24 && parsed.minute >= 0 && parsed.minute < 60 &&
        parsed.second >= 0 && parsed.second < 60) {
      start = parsed;
    }
  }
  return start;
}

void AppendDump(const std::string& path, const std::string& dump) {
  // O_APPEND keeps earlier dumps, including those of a program that ran before this one, and
  // O_CLOEXEC keeps the descriptor out of programs started later.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    return;
  }
  const std::string text = dump + "----\n";
  std::size_t written = 0;
  while (written < text.size()) {
    // write may take only part of the text, so the loop goes on from the first byte not yet
    // written.
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) {
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  close(fd);
}

}  // namespace

struct HeadlessBackend::State : ClockSource {
  std::deque<ScriptStep> script;
  std::int64_t ticks = 0;
  long long start_centiseconds = 0;  // the start date and time, in 1/100 s since 1970
  std::int64_t idle_ticks = 0;       // ticks waited for a key since the script ran out
  int empty_polls = 0;               // polls without a key since the last tick
  std::vector<RecordedTone> tones;
  std::vector<std::string> dumps;
  std::string dump_file;
  int display_kind = kDefaultDisplayKind;
  bool pass_script_on = false;
  std::function<void()> on_exhausted;

  std::int64_t Ticks() override { return ticks; }

  LocalDateTime Now() override {
    // Computed from the total tick count on each call, so rounding errors do not add up over a
    // long run.
    const long long now = start_centiseconds + static_cast<long long>(static_cast<double>(ticks) *
                                                                      100.0 / kTicksPerSecond);
    const long long seconds = now / 100;
    const long long days = seconds / 86400;
    const long long second_of_day = seconds % 86400;
    LocalDateTime date;
    CivilFromDays(days, date);
    date.hour = static_cast<int>(second_of_day / 3600);
    date.minute = static_cast<int>(second_of_day / 60 % 60);
    date.second = static_cast<int>(second_of_day % 60);
    date.hundredths = static_cast<int>(now % 100);
    // Sunday is 0: day 0 gives 4, and the default start, day 9631, gives 3, a Wednesday.
    date.weekday = static_cast<int>((days + 4) % 7);  // 1970-01-01 was a Thursday
    return date;
  }

  // Sleeping uses up {wait} steps but never counts as waiting for a key, so a long pause cannot
  // exhaust the script.
  void SleepTicks(std::int64_t n) override { Advance(n, false); }

  // Lets `n` ticks pass: they use up {wait} steps; when the program is waiting for a key and
  // the script has run out, they count towards exhaustion.
  void Advance(std::int64_t n, bool waiting_for_key) {
    if (n <= 0) {
      return;
    }
    // The clock takes all ticks at once; the loop then spends the same n on the script. With {wait
    // 2}{dump}{wait 4} and n = 5, the first wait goes, the dump is taken and the second wait keeps
    // 1 tick. A key at the front stops the loop and stays there.
    ticks += n;
    for (;;) {
      TakeDumps();
      if (n == 0 || script.empty() || script.front().kind != ScriptStep::kWait) {
        break;
      }
      const std::int64_t used = std::min<std::int64_t>(n, script.front().value);
      script.front().value -= static_cast<int>(used);
      n -= used;
      if (script.front().value == 0) {
        script.pop_front();
      }
    }
    // Only ticks left over after the last {wait} count: 10 ticks against a final {wait 3} add 7.
    if (waiting_for_key && script.empty()) {
      idle_ticks += n;
    }
  }

  void TakeDumps() {
    while (!script.empty() && script.front().kind == ScriptStep::kDump) {
      script.pop_front();
      // The console's video memory, not the last presented copy: a program that polls between
      // presents has drawn what it drew.
      dumps.push_back(DumpScreen(Video()));
      if (!dump_file.empty()) {
        AppendDump(dump_file, dumps.back());
      }
    }
  }

  bool KeyWaiting() const { return !script.empty() && script.front().kind == ScriptStep::kKey; }

  void CheckExhausted() {
    if (!script.empty() || idle_ticks < kIdleTicksBeforeExhausted) {
      return;
    }
    // A handler replaces the final dump and the exit altogether.
    if (on_exhausted) {
      on_exhausted();
      return;
    }
    if (!dump_file.empty()) {
      AppendDump(dump_file, DumpScreen(Video()));
    }
    // _exit skips the flushing that a normal exit does, so buffered output would be lost without
    // these calls.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(0);
  }
};

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> script)
    : state_(std::make_unique<State>()) {
  state_->script.assign(script.begin(), script.end());
  const LocalDateTime start = StartDateTime();
  // Noon adds 43,200 seconds, or 4,320,000 hundredths, to the start of the day.
  state_->start_centiseconds = (DaysFromCivil(start.year, start.month, start.day) * 86400 +
                                start.hour * 3600 + start.minute * 60 + start.second) *
                               100;
  // The clock source is a raw pointer into this backend, so the destructor has to withdraw it
  // before the state is freed.
  SetClockSource(state_.get());
}

HeadlessBackend::~HeadlessBackend() {
  // Another backend may have installed its own clock already.
  if (&Clock() == state_.get()) {
    SetClockSource(nullptr);
  }
}

// The headless screen is the console's video memory itself: nothing to draw.
void HeadlessBackend::Present(const VideoMemory& /*video*/, const CursorState& /*cursor*/) {}

int HeadlessBackend::PollKey() {
  State& s = *state_;
  // Dumps go before the key behind them, so they show the screen as it was before the program
  // reacted to that key.
  s.TakeDumps();
  if (s.KeyWaiting()) {
    const int key = s.script.front().value;
    s.script.pop_front();
    s.empty_polls = 0;
    return key;
  }
  // A program that polls without waiting lets time pass too.
  if (++s.empty_polls >= kEmptyPollsPerTick) {
    // At 1,000 empty polls a tick and 100 idle ticks, a program that only polls reaches exhaustion
    // after 100,000 polls on an empty script.
    s.empty_polls = 0;
    s.Advance(1, true);
  }
  s.CheckExhausted();
  // Even if the tick just ended a {wait}, the key behind it is delivered by the next poll, not
  // this one.
  return 0;
}

void HeadlessBackend::WaitForInput(int max_ticks) {
  State& s = *state_;
  s.TakeDumps();
  if (s.KeyWaiting()) {
    return;
  }
  s.empty_polls = 0;
  std::int64_t ticks = max_ticks;
  if (!s.script.empty() && s.script.front().kind == ScriptStep::kWait) {
    // A key that follows a {wait} arrives when the wait is over.
    const std::int64_t wait = s.script.front().value;
    ticks = max_ticks < 0 ? wait : std::min<std::int64_t>(ticks, wait);
  } else if (max_ticks < 0) {
    // Waiting until input arrives after the script has run out: the grace before exhaustion.
    ticks = kIdleTicksBeforeExhausted;
  }
  s.Advance(ticks, true);
  s.CheckExhausted();
}

void HeadlessBackend::Tone(int frequency_hz, int duration_ticks) {
  // Recorded before the clock moves, so at_tick is the start of the tone: two tones of 3 ticks
  // from tick 0 have 0 and 3.
  state_->tones.push_back({frequency_hz, duration_ticks, state_->ticks});
  state_->Advance(duration_ticks, false);
}

int HeadlessBackend::DisplayKind() {
  return state_->display_kind;
}

void HeadlessBackend::Leave() {}
void HeadlessBackend::Return() {}

void HeadlessBackend::Shutdown() {
  State& s = *state_;
  if (!s.dump_file.empty()) {
    AppendDump(s.dump_file, DumpScreen(Video()));
  }
  if (s.pass_script_on) {
    // The final 1 overwrites the script this process started with. A {wait 10} of which 4 ticks
    // are used goes on as 6.
    setenv("BRMK_KEYS", FormatKeyScript(RemainingScript()).c_str(), 1);
  }
}

void HeadlessBackend::SetOnExhausted(std::function<void()> handler) {
  state_->on_exhausted = std::move(handler);
}
void HeadlessBackend::SetDumpFile(std::string path) {
  state_->dump_file = std::move(path);
}
void HeadlessBackend::SetDisplayKind(int kind) {
  state_->display_kind = kind;
}
void HeadlessBackend::SetPassScriptOn(bool pass_on) {
  state_->pass_script_on = pass_on;
}

const std::vector<RecordedTone>& HeadlessBackend::Tones() const {
  return state_->tones;
}
const std::vector<std::string>& HeadlessBackend::Dumps() const {
  return state_->dumps;
}
std::vector<ScriptStep> HeadlessBackend::RemainingScript() const {
  return {state_->script.begin(), state_->script.end()};
}

std::unique_ptr<HeadlessBackend> HeadlessBackendFromEnvironment(std::string* error) {
  const char* keys = std::getenv("BRMK_KEYS");
  std::string parse_error;
  // An unset BRMK_KEYS is an empty script, not an error: the program runs until its idle ticks are
  // used up.
  std::vector<ScriptStep> script = ParseKeyScript(keys == nullptr ? "" : keys, &parse_error);
  if (!parse_error.empty()) {
    if (error != nullptr) {
      *error = parse_error;
    }
    return nullptr;
  }
  auto backend = std::make_unique<HeadlessBackend>(std::move(script));
  const char* dump_file = std::getenv("BRMK_SCREEN_DUMP");
  if (dump_file != nullptr && *dump_file != '\0') {
    backend->SetDumpFile(dump_file);
  }
  // The flag is off in a backend constructed directly, which therefore leaves BRMK_KEYS alone at
  // Shutdown.
  backend->SetPassScriptOn(true);
  return backend;
}

}  // namespace brmk
