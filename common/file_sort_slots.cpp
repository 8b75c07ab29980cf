/*
 * Packs the sort keys of a record into a compact slot, followed by the record's number and run
 * number. The SlotLayout constructor works out where each key goes in the slot and which stretch
 * of the record covers them all. FillFromKeySpan then needs just that stretch, and RecordNumber
 * and RunNumber read back what it stored behind the keys.
 */
#include "common/file_sort_slots.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/text.h"

namespace brmk {

int KeyWidth(std::int16_t length_or_type) {
  switch (length_or_type) {
    case kKeyInt16:
      return 2;
    case kKeyInt32:
    case kKeySingle:
      return 4;
    case kKeyDouble:
      return 8;
    default:
      return length_or_type > 0 ? length_or_type : 0;
  }
}

int SlotSizeFor(int key_width_bytes) {
  if (key_width_bytes > kMaxCompositeKeyBytes) {
    return 0;
  }
  // Doubling from 8 keeps the size a power of two: a 20-byte key plus its tag gets 32.
  int size = 8;
  while (size < key_width_bytes + kSlotTagBytes) {
    size *= 2;
  }
  return size;
}

SlotLayout::SlotLayout(std::span<const SortKey> keys, bool fold_case)
    : record_keys_(keys.begin(), keys.end()), fold_case_(fold_case) {
  // Keys are packed without gaps in key order, whatever their order in the record: a 4-byte key at
  // offset 10, then a 2-byte key at offset 2, go to slot offsets 0 and 4, with a span of 12 bytes
  // from offset 2.
  for (const SortKey& key : keys) {
    slot_keys_.push_back(
        SortKey{static_cast<std::int16_t>(key_width_bytes_), key.length_or_type, key.direction});
    key_width_bytes_ += KeyWidth(key.length_or_type);
  }
  // Keys of no width take no bytes; when no key takes any, the span is the record's first byte.
  int span_begin = INT_MAX;
  int span_end = 0;
  for (const SortKey& key : keys) {
    int width = KeyWidth(key.length_or_type);
    if (width > 0) {
      span_begin = std::min<int>(span_begin, key.offset);
      span_end = std::max(span_end, key.offset + width);
    }
  }
  if (span_end == 0) {
    span_begin = 0;
    span_end = 1;
  }
  key_span_offset_ = span_begin;
  key_span_bytes_ = span_end - span_begin;
}

bool SlotLayout::FitsRecord(int record_len_bytes) const {
  for (const SortKey& key : record_keys_) {
    if (key.offset < 0 || key.offset + KeyWidth(key.length_or_type) > record_len_bytes) {
      return false;
    }
  }
  return true;
}

namespace {

// Copies `width` bytes; a field of 8 to 32 bytes as two fixed-size copies that overlap in the
// middle, which compile to a few moves instead of a call.
void CopyField(std::uint8_t* out, const std::uint8_t* in, int width) {
  if (width >= 8 && width <= 16) {
    std::memcpy(out, in, 8);
    // For width 12 this copies bytes 4 to 11, so bytes 4 to 7 are written twice with the same
    // values.
    std::memcpy(out + width - 8, in + width - 8, 8);
  } else if (width > 16 && width <= 32) {
    std::memcpy(out, in, 16);
    std::memcpy(out + width - 16, in + width - 16, 16);
  } else {
    std::memcpy(out, in, static_cast<std::size_t>(width));
  }
}

}  // namespace

void SlotLayout::FillFromKeySpan(const std::uint8_t* key_span, std::int32_t record_number,
                                 std::int16_t run_number, std::uint8_t* slot) const {
  for (std::size_t k = 0; k < record_keys_.size(); ++k) {
    const SortKey& key = record_keys_[k];
    std::uint8_t* out = slot + slot_keys_[k].offset;
    int width = KeyWidth(key.length_or_type);
    if (width == 0) {
      continue;
    }
    // `key_span` points at the span's first byte, not the record's, so the span's offset is
    // subtracted.
    CopyField(out, key_span + (key.offset - key_span_offset_), width);
    // Numeric keys are skipped, since changing a byte that looks like a letter would change the
    // number.
    if (fold_case_ && key.length_or_type > 0) {
      for (int i = 0; i < width; ++i) {
        if (out[i] >= 'a' && out[i] <= 'z') {
          out[i] = static_cast<std::uint8_t>(out[i] - 32);
        }
      }
    }
  }
  PutInt32(slot + key_width_bytes_, record_number);
  PutInt16(slot + key_width_bytes_ + 4, run_number);
}

std::int32_t SlotLayout::RecordNumber(const std::uint8_t* slot) const {
  return GetInt32(slot + key_width_bytes_);
}

std::int16_t SlotLayout::RunNumber(const std::uint8_t* slot) const {
  return GetInt16(slot + key_width_bytes_ + 4);
}

}  // namespace brmk
