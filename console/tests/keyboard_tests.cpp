// The key reader, the type-ahead queue, waits, tones and the display kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/clock.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/console_internal.h"
#include "console/headless_backend.h"
#include "tests/support/headless_driver.h"

namespace brmk {
namespace {

using test::HeadlessSession;

// Does not stop at 0, the answer of GetKey when no key is waiting. Callers ask for one key more
// than they expect, so that a final 0 proves nothing was left over.
std::vector<int> ReadKeys(int count) {
  std::vector<int> keys;
  keys.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    keys.push_back(GetKey());
  }
  return keys;
}

// The unchanged tick count shows that an empty poll does not wait.
TEST(GetKey, NothingWaitingGivesZeroAtOnce) {
  HeadlessSession session;
  const std::int64_t before = TickCount();
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(TickCount(), before);
}

TEST(GetKey, ScriptKeysAsCodes) {
  HeadlessSession session("a{C-PgUp}{F1}{A-x}{S-Tab}{C-k}");
  // Extended keys are negative and control keys keep their character code, so Ctrl+K is 11; the
  // seventh read finds the script used up.
  EXPECT_EQ(ReadKeys(7), (std::vector<int>{97, -132, -59, -45, -15, 11, 0}));
}

TEST(StuffKeys, TypeAheadComesBeforeTheKeyboard) {
  HeadlessSession session("z");
  // The script's key was there first, yet the stuffed keys are read before it.
  StuffKeys("L\r");
  EXPECT_EQ(TypeAheadQueue(), (std::vector<int>{76, 13}));
  EXPECT_EQ(ReadKeys(4), (std::vector<int>{76, 13, 'z', 0}));
}

TEST(StuffKeys, NulAndAByteIsOneExtendedKeystroke) {
  HeadlessSession session;
  // The length is given because the text contains NULs, which would otherwise end it. The byte
  // after a NUL counts as unsigned: 0x3B gives -59 and 0x84 gives -132.
  StuffKeys(
      std::string("\0\x3B"
                  "x\0\x84",
                  5));
  EXPECT_EQ(ReadKeys(4), (std::vector<int>{-59, 'x', -132, 0}));
  StuffKeys(std::string("a\0", 2));  // a NUL with no byte after it is no keystroke
  EXPECT_EQ(TypeAheadQueue(), (std::vector<int>{'a'}));
}

TEST(StuffKeys, KeepsAtMost15AndReplacesTheQueue) {
  HeadlessSession session;
  // Of 20 letters the first 15 stay, "a" to "o"; the later ones are dropped.
  StuffKeys("abcdefghijklmnopqrst");
  EXPECT_EQ(TypeAheadQueue().size(), 15u);
  EXPECT_EQ(TypeAheadQueue().back(), 'o');
  // The limit counts keystrokes, not bytes: these 17 bytes are 16 keystrokes, because the NUL pair
  // is one. The pair and the 14 "k" fill the queue and the "X" is lost.
  StuffKeys(std::string("\0\x48", 2) + std::string(14, 'k') + "X");  // 16 keystrokes
  EXPECT_EQ(TypeAheadQueue().size(), 15u);
  EXPECT_EQ(TypeAheadQueue().front(), -72);
  EXPECT_EQ(TypeAheadQueue().back(), 'k');
  // Even a full queue is replaced, not added to.
  StuffKeys("q");
  EXPECT_EQ(TypeAheadQueue(), (std::vector<int>{'q'}));
}

TEST(FlushKeys, DiscardsTypeAheadAndWaitingKeysButNotLaterOnes) {
  // The "c" lies behind a pause of 3 ticks and has not arrived at the time of the flush, so it
  // must survive: a poll finds nothing, then a wait reaches it.
  HeadlessSession session("ab{wait 3}c");
  StuffKeys("xy");
  FlushKeys();
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(WaitKey(), 'c');
}

TEST(WaitKey, WaitsThroughScriptPausesOnTheVirtualClock) {
  HeadlessSession session("{wait 40}q");
  const std::int64_t before = TickCount();
  EXPECT_EQ(WaitKey(), 'q');
  EXPECT_EQ(TickCount() - before, 40);
}

TEST(WaitTicks, PassesVirtualTimeAndUsesUpScriptPauses) {
  HeadlessSession session("{wait 10}k");
  const std::int64_t before = TickCount();
  // The key arrives after 10 ticks, but the wait still lasts its full 36 and leaves the key to be
  // read.
  WaitTicks(36);
  EXPECT_EQ(TickCount() - before, 36);
  EXPECT_EQ(GetKey(), 'k');  // the pause is over
}

TEST(ErrorTone, FourNotesWithTheirDurations) {
  HeadlessSession session;
  const std::int64_t start = TickCount();
  ErrorTone();
  const std::vector<RecordedTone>& tones = session.Tones();
  ASSERT_EQ(tones.size(), 4u);
  // Frequency, duration and start of each note, the start relative to the first. Every note begins
  // where the one before ends: 0, 3, 6 and 8, and the last ends at 8 + 3 = 11, so the tones
  // themselves move the clock.
  const int expected[4][3] = {{300, 3, 0}, {200, 3, 3}, {100, 2, 6}, {60, 3, 8}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tones[i].frequency_hz, expected[i][0]);
    EXPECT_EQ(tones[i].duration_ticks, expected[i][1]);
    EXPECT_EQ(tones[i].at_tick - start, expected[i][2]);
  }
  EXPECT_EQ(TickCount() - start, 11);
}

TEST(DisplayKind, BackendKindUnlessForced) {
  // A value inherited from the environment would override the kinds the sessions ask for. Each
  // session has its own block, so it ends before the variable changes for the next.
  unsetenv("BRMK_DISPLAY");
  {
    HeadlessSession session("", 6);
    EXPECT_EQ(DisplayKind(), 6);
    EXPECT_TRUE(IsMonochromeKind(DisplayKind()));
  }
  {
    HeadlessSession session;
    EXPECT_EQ(DisplayKind(), 7);
    EXPECT_FALSE(IsMonochromeKind(DisplayKind()));
  }
  setenv("BRMK_DISPLAY", "mono", 1);
  {
    HeadlessSession session;
    EXPECT_EQ(DisplayKind(), 6);
  }
  setenv("BRMK_DISPLAY", "colour", 1);
  {
    HeadlessSession session("", 6);
    EXPECT_EQ(DisplayKind(), 7);
  }
  // The environment belongs to the whole process, so a value left here would reach later tests.
  unsetenv("BRMK_DISPLAY");
  for (int kind = 1; kind <= 11; ++kind) {
    const bool mono = kind == 1 || kind == 2 || kind == 4 || kind == 6 || kind == 8;
    EXPECT_EQ(IsMonochromeKind(kind), mono) << kind;
  }
}

// A percent sign and byte 1 are written as escapes, and an extended key as %00 and its byte: -59
// becomes "%00;" because 59 is the semicolon, -132 becomes "%00%84".
TEST(TypeAhead, EnvironmentTextRoundTrip) {
  const std::vector<int> keys = {'I', 'N', -59, '%', 1, 'z', -132};
  const std::string text = EncodeTypeAhead(keys);
  EXPECT_EQ(text, "IN%00;%25%01z%00%84");
  EXPECT_EQ(DecodeTypeAhead(text), keys);
  EXPECT_EQ(DecodeTypeAhead("INBRMK"), (std::vector<int>{'I', 'N', 'B', 'R', 'M', 'K'}));
  // Decoding also takes lower-case hex digits, and a percent sign without two hex digits after it
  // stands for itself.
  EXPECT_EQ(DecodeTypeAhead("%00%3b"), (std::vector<int>{-59}));
  EXPECT_EQ(DecodeTypeAhead("5%z%4"), (std::vector<int>{'5', '%', 'z', '%', '4'}));
}

// A backend that records what was presented, on a clock that moves only when told, with keys
// that arrive after a number of waits.
class PresentRecorder : public ConsoleBackend, public ClockSource {
 public:
  // Registers its own address as the clock, which is why copying is deleted and the destructor
  // takes the registration back.
  PresentRecorder() { SetClockSource(this); }
  ~PresentRecorder() override { SetClockSource(nullptr); }
  PresentRecorder(const PresentRecorder&) = delete;
  PresentRecorder& operator=(const PresentRecorder&) = delete;

  void Present(const VideoMemory& video, const CursorState& /*cursor*/) override {
    ++presents;
    presented = video;
  }
  // Counts waits and not ticks or polls; once enough waits have passed, every poll gives the key.
  int PollKey() override { return waits_before_key >= 0 && waits >= waits_before_key ? 'k' : 0; }
  // Returns at once without moving the clock. It notes whether the last presented picture equals
  // video memory at this moment, which tells if the screen was brought up to date before sleeping.
  void WaitForInput(int max_ticks) override {
    ++waits;
    wait_ticks.push_back(max_ticks);
    presented_before_wait.push_back(presented == Video());
  }
  void Tone(int /*frequency_hz*/, int /*duration_ticks*/) override {}
  int DisplayKind() override { return 7; }
  void Leave() override {}
  void Return() override {}
  void Shutdown() override {}

  std::int64_t Ticks() override { return ticks; }
  LocalDateTime Now() override { return {}; }
  void SleepTicks(std::int64_t n) override { ticks += n; }

  std::int64_t ticks = 0;
  int presents = 0;
  VideoMemory presented{};
  int waits = 0;
  int waits_before_key = -1;  // -1: never a key
  std::vector<int> wait_ticks;
  std::vector<bool> presented_before_wait;
};

// The reference is taken before ownership moves to the console, so it must not be used after the
// test replaces the backend.
PresentRecorder& InstallRecorder() {
  auto recorder = std::make_unique<PresentRecorder>();
  PresentRecorder& installed = *recorder;
  ResetConsole();
  SetConsoleBackend(std::move(recorder));
  return installed;
}

TEST(Presenting, APollingLoopPresentsOnceATickWhileVideoMemoryTakesEveryUpdate) {
  PresentRecorder& recorder = InstallRecorder();
  // The clock moves after records 250, 500, 750 and 1000. The first poll in each of ticks 0 to 3
  // presents, which makes 4; tick 4 begins only after the last poll.
  for (int record = 1; record <= 1000; ++record) {
    PrintAt(std::to_string(record), 18, 41, 0x17);
    EXPECT_EQ(GetKey(), 0);
    if (record % 250 == 0) {
      ++recorder.ticks;
    }
  }
  EXPECT_EQ(recorder.presents, 4);  // ticks 0 to 3; the last tick's updates not shown yet
  // Screen columns count from 1 and string positions from 0, so column 41 is position 40.
  EXPECT_EQ(ScreenTextRow(Video(), 18).substr(40, 4), "1000");
  EXPECT_NE(recorder.presented, Video());
  // A wait shows the last state first.
  GiveUpSlice();
  EXPECT_EQ(recorder.presented, Video());
  WaitTicks(2);
  // The two waiting calls together add two presents to the four of the loop.
  EXPECT_EQ(recorder.presents, 6);
  SetConsoleBackend(nullptr);
}

TEST(Presenting, WaitKeySleepsUntilAKeyWithTheLastStateShown) {
  PresentRecorder& recorder = InstallRecorder();
  // The first poll finds nothing and one wait makes the key available. Exactly one recorded wait,
  // without a time limit, shows that WaitKey sleeps instead of polling in short steps.
  recorder.waits_before_key = 1;
  PrintAt("Press a key", 1, 1, 0x07);
  EXPECT_EQ(WaitKey(), 'k');
  EXPECT_EQ(recorder.wait_ticks, std::vector<int>{kUntilInput});
  EXPECT_EQ(recorder.presented_before_wait, std::vector<bool>{true});
  SetConsoleBackend(nullptr);
}

}  // namespace
}  // namespace brmk
