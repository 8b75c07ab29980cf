#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"

namespace brmk {
namespace {

std::string Printable(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value == 0x1B) {
      text += "ESC";
    } else if (value < 0x20 || value >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", value);
      text += hex;
    } else {
      text += byte;
    }
  }
  return text;
}

struct CompleteKey {
  std::string bytes;
  int code;
};

// Whole keys, each decoded on its own with more bytes possibly following.
TEST(KeyDecoder, DecodesEveryKnownKey) {
  const CompleteKey cases[] = {
      // Characters and control keys.
      {"a", 97},
      {"A", 65},
      {"z", 122},
      {" ", key::kSpace},
      {"~", 126},
      {"\r", key::kEnter},
      {"\n", key::kEnter},
      {"\t", key::kTab},
      {"\x7F", key::kBackspace},
      {"\x08", key::kBackspace},
      {"\x03", key::kCtrlC},
      {"\x0B", key::kCtrlK},
      {"\x12", key::kCtrlR},
      {"\x14", key::kCtrlT},
      {"\x15", key::kCtrlU},
      {"\x19", key::kCtrlY},
      {"\x1A", 26},
      {"\x1C", 28},
      // UTF-8 characters with a CP437 code above 127.
      {"\xC3\x87", 128},
      {"\xC3\xA9", 130},
      {"\xC3\xB1", 164},
      {"\xE2\x96\x88", 219},
      {"\xE2\x95\x90", 205},
      {"\xC2\xA0", 255},
      // Shift+Tab.
      {"\x1B[Z", key::kShiftTab},
      // F1-F12: SS3, CSI ~, the Linux console.
      {"\x1BOP", -59},
      {"\x1BOQ", -60},
      {"\x1BOR", -61},
      {"\x1BOS", -62},
      {"\x1B[11~", -59},
      {"\x1B[12~", -60},
      {"\x1B[13~", -61},
      {"\x1B[14~", -62},
      {"\x1B[15~", -63},
      {"\x1B[17~", -64},
      {"\x1B[18~", -65},
      {"\x1B[19~", -66},
      {"\x1B[20~", -67},
      {"\x1B[21~", -68},
      {"\x1B[23~", key::kF11},
      {"\x1B[24~", key::kF12},
      {"\x1B[[A", -59},
      {"\x1B[[B", -60},
      {"\x1B[[E", -63},
      // Shift, Ctrl, Alt with F1-F10 (xterm), and the rxvt forms.
      {"\x1B[1;2P", -84},
      {"\x1B[1;2S", -87},
      {"\x1B[15;2~", -88},
      {"\x1B[21;2~", -93},
      {"\x1BO2P", -84},
      {"\x1B[1;5P", -94},
      {"\x1B[15;5~", -98},
      {"\x1B[21;5~", -103},
      {"\x1B[1;3P", -104},
      {"\x1B[17;3~", -109},
      {"\x1B[21;3~", -113},
      {"\x1B[11^", -94},
      {"\x1B[21^", -103},
      {"\x1B\x1BOP", -104},
      {"\x1B\x1B[21~", -113},
      {"\x1B[23;2~", -135},
      {"\x1B[24;5~", -138},
      {"\x1B[1;7P", -104},
      // Arrows, plain, with Shift (plain), Ctrl, Alt.
      {"\x1B[A", key::kUp},
      {"\x1B[B", key::kDown},
      {"\x1B[C", key::kRight},
      {"\x1B[D", key::kLeft},
      {"\x1BOA", key::kUp},
      {"\x1BOD", key::kLeft},
      {"\x1B[1;2A", key::kUp},
      {"\x1B[a", key::kUp},
      {"\x1B[1;5D", key::kCtrlLeft},
      {"\x1B[1;5C", key::kCtrlRight},
      {"\x1B[1;5A", key::kCtrlUp},
      {"\x1B[1;5B", key::kCtrlDown},
      {"\x1BOd", key::kCtrlLeft},
      {"\x1BOc", key::kCtrlRight},
      {"\x1BOa", key::kCtrlUp},
      {"\x1BOb", key::kCtrlDown},
      {"\x1B[1;3A", -152},
      {"\x1B\x1B[A", -152},
      // Home and End in every form, with Ctrl.
      {"\x1B[H", key::kHome},
      {"\x1B[F", key::kEnd},
      {"\x1BOH", key::kHome},
      {"\x1BOF", key::kEnd},
      {"\x1B[1~", key::kHome},
      {"\x1B[4~", key::kEnd},
      {"\x1B[7~", key::kHome},
      {"\x1B[8~", key::kEnd},
      {"\x1B[1;5H", key::kCtrlHome},
      {"\x1B[1;5F", key::kCtrlEnd},
      {"\x1B[7^", key::kCtrlHome},
      {"\x1B[8^", key::kCtrlEnd},
      {"\x1B[1;5~", key::kCtrlHome},
      // Ins, Del, PgUp, PgDn, with Ctrl and Shift.
      {"\x1B[2~", key::kIns},
      {"\x1B[3~", key::kDel},
      {"\x1B[5~", key::kPgUp},
      {"\x1B[6~", key::kPgDn},
      {"\x1B[5;5~", key::kCtrlPgUp},
      {"\x1B[6;5~", key::kCtrlPgDn},
      {"\x1B[5^", key::kCtrlPgUp},
      {"\x1B[6^", key::kCtrlPgDn},
      {"\x1B[5$", key::kPgUp},
      {"\x1B[5;2~", key::kPgUp},
      // Alt with letters (either case), digits, "-" and "=".
      {"\x1B"
       "a",
       key::kAltA},
      {"\x1B"
       "A",
       key::kAltA},
      {"\x1Bq", -16},
      {"\x1Bm", key::kAltM},
      {"\x1Bz", -44},
      {"\x1Bp", key::kAltP},
      {"\x1Bl", key::kAltL},
      {"\x1Bj", key::kAltJ},
      {"\x1Bo", -24},
      {"\x1B"
       "1",
       -120},
      {"\x1B"
       "9",
       -128},
      {"\x1B"
       "0",
       -129},
      {"\x1B-", -130},
      {"\x1B=", -131},
  };
  for (const CompleteKey& row : cases) {
    const KeyDecodeResult result = DecodeKey(row.bytes, true);
    EXPECT_EQ(result.status, KeyDecodeResult::kAccepted) << Printable(row.bytes);
    EXPECT_EQ(result.code, row.code) << Printable(row.bytes);
    EXPECT_EQ(result.consumed_bytes, row.bytes.size()) << Printable(row.bytes);
  }
}

struct PartialCase {
  std::string bytes;
  // With no more bytes coming:
  KeyDecodeResult::Status status;
  int code;
  std::size_t consumed_bytes;
};

// Prefixes wait for more bytes; once none are coming they resolve without leaking bytes as
// keys (a lone ESC is Esc, a bare ESC O is Alt+O, a half sequence is dropped whole).
TEST(KeyDecoder, PrefixesWaitThenResolve) {
  const PartialCase cases[] = {
      {"\x1B", KeyDecodeResult::kAccepted, key::kEsc, 1},
      {"\x1B[", KeyDecodeResult::kRejected, 0, 2},
      {"\x1B[1", KeyDecodeResult::kRejected, 0, 3},
      {"\x1B[1;5", KeyDecodeResult::kRejected, 0, 5},
      {"\x1B[15;", KeyDecodeResult::kRejected, 0, 5},
      {"\x1BO", KeyDecodeResult::kAccepted, -24, 2},
      {"\x1BO5", KeyDecodeResult::kRejected, 0, 3},
      {"\x1B[[", KeyDecodeResult::kRejected, 0, 3},
      {"\x1B\x1B", KeyDecodeResult::kAccepted, key::kEsc, 1},
      {"\x1B\x1B[", KeyDecodeResult::kAccepted, key::kEsc, 1},
      {"\x1B\x1B[1;", KeyDecodeResult::kAccepted, key::kEsc, 1},
      {"\xC3", KeyDecodeResult::kRejected, 0, 1},
      {"\xE2\x96", KeyDecodeResult::kRejected, 0, 2},
  };
  for (const PartialCase& row : cases) {
    EXPECT_EQ(DecodeKey(row.bytes, true).status, KeyDecodeResult::kNeedMore)
        << Printable(row.bytes);
    const KeyDecodeResult result = DecodeKey(row.bytes, false);
    EXPECT_EQ(result.status, row.status) << Printable(row.bytes);
    EXPECT_EQ(result.code, row.code) << Printable(row.bytes);
    EXPECT_EQ(result.consumed_bytes, row.consumed_bytes) << Printable(row.bytes);
  }
  EXPECT_EQ(DecodeKey("", true).status, KeyDecodeResult::kNeedMore);
}

struct RejectedCase {
  std::string bytes;
  std::size_t consumed_bytes;
};

// Sequences and characters that are no key are dropped whole, and only they: what follows
// (here "a") is left for the next key.
TEST(KeyDecoder, RejectsUnknownInputWhole) {
  const RejectedCase cases[] = {
      {"\x1B[99~", 5},            // unassigned function key
      {"\x1B[200~", 6},           // start of a bracketed paste
      {"\x1B[<0;10;5M", 10},      // mouse report
      {"\x1B[I", 3},              // focus in
      {"\x1B[?1;2c", 7},          // device attributes
      {"\x1B[1;5E", 6},           // keypad 5
      {"\x1B[5;5;5~", 8},         // too many parameters
      {"\x1BOx", 3},              // keypad in application mode
      {"\x1B[[Z", 4},             // not a Linux-console function key
      {"\x1B!", 2},               // Alt with punctuation that has no PC code
      {std::string(1, '\0'), 1},  // Ctrl+Space
      {"\xE2\x82\xAC", 3},        // the euro sign: no CP437 code
      {"\xE2\x98\xBA", 3},        // a smiley: CP437 1, a control code, not typed text
      {"\xF0\x9F\x98\x80", 4},    // an emoji
      {"\x80", 1},                // a lone continuation byte
      {"\xC0\x80", 1},            // overlong encodings are not UTF-8
      {"\xED\xA0\x80", 3},        // a surrogate
      {"\xC3", 1},                // a lead byte before a non-continuation byte
      {"\x1B[1\x03", 3},          // a sequence cut by a control byte: the Ctrl+C stays
  };
  for (const RejectedCase& row : cases) {
    const std::string bytes = row.bytes + "a";
    const KeyDecodeResult result = DecodeKey(bytes, true);
    EXPECT_EQ(result.status, KeyDecodeResult::kRejected) << Printable(bytes);
    EXPECT_EQ(result.consumed_bytes, row.consumed_bytes) << Printable(bytes);
  }
}

TEST(KeyDecoder, DecodesOnlyTheFirstKey) {
  const KeyDecodeResult arrow = DecodeKey("\x1B[Aa", true);
  EXPECT_EQ(arrow.code, key::kUp);
  EXPECT_EQ(arrow.consumed_bytes, 3U);
  const KeyDecodeResult esc = DecodeKey("\x1B\r", true);
  EXPECT_EQ(esc.code, key::kEsc);
  EXPECT_EQ(esc.consumed_bytes, 1U);
  const KeyDecodeResult letter = DecodeKey("ab", false);
  EXPECT_EQ(letter.code, 97);
  EXPECT_EQ(letter.consumed_bytes, 1U);
}

}  // namespace
}  // namespace brmk
