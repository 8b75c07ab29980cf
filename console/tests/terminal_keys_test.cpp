/*
 * Feeds raw terminal bytes to a TerminalKeyReader and checks which key codes come out, and when.
 * Each test passes its own millisecond times to Add and Next, so time-outs are exact and nothing
 * sleeps. Incomplete input is held until more bytes complete it or the time-out settles it.
 */
#include "console/terminal_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/keys.h"

namespace brmk {
namespace {

// Every key the reader gives at `now_ms`.
std::vector<int> Drain(TerminalKeyReader& reader, std::int64_t now_ms) {
  std::vector<int> keys;
  // Next gives 0 when no key is ready, which ends the loop.
  while (const int code = reader.Next(now_ms)) {
    keys.push_back(code);
  }
  return keys;
}

TEST(TerminalKeyReader, DecodesAStreamOfKeys) {
  TerminalKeyReader reader;
  reader.Add("\x1B[5;5~a\x1BOP\x1B[1;5D\r", 0);
  EXPECT_EQ(Drain(reader, 0),
            (std::vector<int>{key::kCtrlPgUp, 97, key::kF1, key::kCtrlLeft, key::kEnter}));
  // With no unfinished bytes held there is no deadline, shown as -1.
  EXPECT_EQ(reader.MsUntilTimeout(0), -1);
}

TEST(TerminalKeyReader, LoneEscIsEscOnlyAfterTheTimeout) {
  TerminalKeyReader reader(50);
  reader.Add("\x1B", 1000);
  EXPECT_FALSE(reader.KeyReady(1010));
  EXPECT_EQ(reader.Next(1010), 0);
  // The deadline is 1000 + 50, so 40 ms remain at 1010; at exactly 1050 the key is ready.
  EXPECT_EQ(reader.MsUntilTimeout(1010), 40);
  EXPECT_TRUE(reader.KeyReady(1050));
  EXPECT_EQ(Drain(reader, 1050), std::vector<int>{key::kEsc});
  reader.Add("a", 1100);  // after the timeout a letter is itself, not Alt with it
  EXPECT_EQ(Drain(reader, 1100), std::vector<int>{97});
}

TEST(TerminalKeyReader, JoinsASequenceSplitAcrossReads) {
  TerminalKeyReader reader(50);
  reader.Add("\x1B", 0);
  reader.Add("[1;", 20);
  // Each Add restarts the time-out. Counted from the first byte, 60 ms would already be too late.
  EXPECT_EQ(reader.Next(60), 0);  // 40 ms after the last byte: still waiting
  reader.Add("5D", 65);
  EXPECT_EQ(Drain(reader, 65), std::vector<int>{key::kCtrlLeft});

  reader.Add("\x1B", 100);
  reader.Add("a", 120);
  EXPECT_EQ(Drain(reader, 120), std::vector<int>{key::kAltA});

  reader.Add("\xE2", 200);
  reader.Add("\x96\x88", 205);
  EXPECT_EQ(Drain(reader, 205), std::vector<int>{219});
}

TEST(TerminalKeyReader, TimedOutHalfSequenceLeaksNoKeys) {
  TerminalKeyReader reader(50);
  reader.Add("\x1B[1;5", 0);
  EXPECT_EQ(Drain(reader, 100), std::vector<int>{});
  EXPECT_EQ(reader.MsUntilTimeout(100), -1);
  reader.Add("x", 110);
  EXPECT_EQ(Drain(reader, 110), std::vector<int>{'x'});

  reader.Add("\x1B\x1B", 200);
  // One time-out settles both bytes: the second ESC does not start a new wait.
  EXPECT_EQ(Drain(reader, 260), (std::vector<int>{key::kEsc, key::kEsc}));
}

}  // namespace
}  // namespace brmk
