#pragma once
// The slot of the file sort engine: the compact in-memory form of one record. A slot of S bytes
// holds the composite key (the key fields one after another in key-table order, L bytes in
// all), then the 6-byte tag (record number, 32-bit; run number, 16-bit; both little-endian and
// signed), then spare bytes up to S. Run number 0 marks a slot that is empty or already output.

#include <cstdint>
#include <span>
#include <vector>

#include "common/file_sort.h"

namespace brmk {

inline constexpr int kSlotTagBytes = 6;
inline constexpr int kMaxCompositeKeyBytes = 16378;

// The width in bytes of a key: its length for a text key, 2, 4, 4 or 8 for the numeric types,
// 0 for a row that names no type.
int KeyWidth(std::int16_t length_or_type);

// The smallest power of two from 8 to 16,384 that holds `key_width_bytes` plus the tag; 0 when
// the keys are wider than kMaxCompositeKeyBytes.
int SlotSizeFor(int key_width_bytes);

class SlotLayout {
 public:
  // `keys` are in record coordinates; `fold_case` upper-cases text keys as they are copied.
  SlotLayout(std::span<const SortKey> keys, bool fold_case);

  // L, the total key width.
  int key_width_bytes() const { return key_width_bytes_; }
  // The key table in slot coordinates (offsets inside the composite key).
  std::span<const SortKey> slot_keys() const { return slot_keys_; }
  // True when every key field lies inside a record of `record_len_bytes`.
  bool FitsRecord(int record_len_bytes) const;

  // The stretch of a record that holds every key field: from the lowest key offset, this many
  // bytes (at least 1). Reading only these bytes of a record is enough to build its slot.
  int key_span_offset() const { return key_span_offset_; }
  int key_span_bytes() const { return key_span_bytes_; }

  // Builds the slot of `record` at `slot`: the composite key and the tag.
  // Pre: FitsRecord(record length) and the slot has key_width_bytes() + 6 bytes.
  void Fill(const std::uint8_t* record, std::int32_t record_number, std::int16_t run_number,
            std::uint8_t* slot) const {
    FillFromKeySpan(record + key_span_offset_, record_number, run_number, slot);
  }
  // The same from the key span of a record (its key_span_bytes() from key_span_offset() on).
  void FillFromKeySpan(const std::uint8_t* key_span, std::int32_t record_number,
                       std::int16_t run_number, std::uint8_t* slot) const;

  std::int32_t RecordNumber(const std::uint8_t* slot) const;
  std::int16_t RunNumber(const std::uint8_t* slot) const;
  // The 6 tag bytes of a slot.
  std::uint8_t* Tag(std::uint8_t* slot) const { return slot + key_width_bytes_; }

 private:
  std::vector<SortKey> record_keys_;
  std::vector<SortKey> slot_keys_;
  int key_width_bytes_ = 0;
  int key_span_offset_ = 0;
  int key_span_bytes_ = 0;
  bool fold_case_ = false;
};

}  // namespace brmk
