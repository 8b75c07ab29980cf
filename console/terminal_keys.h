#pragma once
// The keys arriving from a terminal: bytes in as they are read, decoded key codes out, with the
// lone-Esc timeout (a prefix such as ESC that no byte has followed for `escape_timeout_ms` is
// resolved on its own, so Esc alone is 27).

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace brmk {

inline constexpr int kEscapeTimeoutMs = 50;

class TerminalKeyReader {
 public:
  explicit TerminalKeyReader(int escape_timeout_ms = kEscapeTimeoutMs)
      : escape_timeout_ms_(escape_timeout_ms) {}

  // Adds bytes read at `now_ms` (any monotonic milliseconds).
  void Add(std::string_view bytes, std::int64_t now_ms);
  // The next key, or 0 when none is complete at `now_ms`.
  int Next(std::int64_t now_ms);
  // True when Next would return a key at `now_ms`.
  bool KeyReady(std::int64_t now_ms);
  // Milliseconds from `now_ms` until a pending prefix times out; -1 when none is pending.
  int MsUntilTimeout(std::int64_t now_ms) const;

 private:
  // Decodes what `pending_` holds into `keys_`, resolving prefixes when `final` is true.
  void Decode(bool final);
  void ResolveTimedOut(std::int64_t now_ms);

  int escape_timeout_ms_;
  std::string pending_;
  std::int64_t last_byte_ms_ = 0;
  std::deque<int> keys_;
};

}  // namespace brmk
