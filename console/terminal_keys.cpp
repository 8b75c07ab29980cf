/*
 * Collects terminal bytes, decodes them as far as they are unambiguous and queues the key codes.
 * Add leaves an open prefix pending, and Next and KeyReady settle it by timeout, but just when no
 * decoded key is queued ahead of it.
 */
#include "console/terminal_keys.h"

#include "console/key_decoder.h"

namespace brmk {

void TerminalKeyReader::Add(std::string_view bytes, std::int64_t now_ms) {
  if (bytes.empty()) {
    return;
  }
  pending_.append(bytes);
  last_byte_ms_ = now_ms;
  Decode(false);
}

void TerminalKeyReader::Decode(bool final) {
  while (!pending_.empty()) {
    const KeyDecodeResult result = DecodeKey(pending_, !final);
    if (result.status == KeyDecodeResult::kNeedMore) {
      return;
    }
    if (result.status == KeyDecodeResult::kAccepted) {
      keys_.push_back(result.code);
    }
    // Input that gives no key is erased as well, so it can't hold up the bytes behind it.
    pending_.erase(0, result.consumed_bytes);
  }
}

void TerminalKeyReader::ResolveTimedOut(std::int64_t now_ms) {
  if (!pending_.empty() && now_ms - last_byte_ms_ >= escape_timeout_ms_) {
    Decode(true);
  }
}

int TerminalKeyReader::Next(std::int64_t now_ms) {
  if (keys_.empty()) {
    ResolveTimedOut(now_ms);
  }
  if (keys_.empty()) {
    return 0;
  }
  const int code = keys_.front();
  keys_.pop_front();
  return code;
}

bool TerminalKeyReader::KeyReady(std::int64_t now_ms) {
  if (keys_.empty()) {
    ResolveTimedOut(now_ms);
  }
  return !keys_.empty();
}

int TerminalKeyReader::MsUntilTimeout(std::int64_t now_ms) const {
  if (pending_.empty()) {
    return -1;
  }
  // With a 50 ms timeout, a byte at 100 and now at 130 leaves 20; from 150 on the result is 0.
  const std::int64_t remaining = last_byte_ms_ + escape_timeout_ms_ - now_ms;
  return remaining > 0 ? static_cast<int>(remaining) : 0;
}

}  // namespace brmk
