#pragma once
// Decoding of the bytes a terminal sends for a key into the key codes of console/keys.h.
// A pure function: the caller keeps the bytes read so far and asks again when more arrive.
// The lone-Esc timeout lives with the caller: when no byte has followed for a while it asks
// again with `more_bytes_may_follow` false, and a pending prefix is then resolved.

#include <cstddef>
#include <string_view>

namespace brmk {

struct KeyDecodeResult {
  enum Status {
    kAccepted,  // `code` is a key; drop `consumed_bytes`
    kRejected,  // the first `consumed_bytes` form no key we know; drop them
    kNeedMore,  // the bytes so far may be the start of a longer sequence
  };
  Status status = kNeedMore;
  int code = 0;
  std::size_t consumed_bytes = 0;
};

// Decodes the first key of `bytes`. Never kNeedMore when `more_bytes_may_follow` is false and
// `bytes` is not empty; `consumed_bytes` is at least 1 whenever the status is not kNeedMore.
//
// Understood: printable ASCII and control characters as their codes (DEL and BS are Backspace
// 8, LF is Enter 13, NUL is ignored); UTF-8 characters that have a CP437 code above 127;
// xterm, rxvt and Linux-console sequences for F1-F12, arrows, Home, End, Ins, Del, PgUp, PgDn
// and Shift+Tab with Shift, Ctrl and Alt; Esc + letter, digit, "-" or "=" as Alt with it; and
// Esc + a sequence as Alt with that key. Anything else is consumed whole and rejected.
KeyDecodeResult DecodeKey(std::string_view bytes, bool more_bytes_may_follow);

}  // namespace brmk
