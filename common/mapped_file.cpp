/*
 * Copies fields, numbered records or byte ranges out of a file into the caller's buffer. Either
 * Open sets length_bytes_, and MapOrRead then points bytes_ at the mapping or at the vector
 * holding the whole file, so the copy methods need not know which it is. Each of them packs its
 * arguments into a run struct on its own stack and passes it, with a plain function, to
 * ReadMappedBytes. The size of `out` is not checked here.
 */
#include "common/mapped_file.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "common/files.h"

namespace brmk {

namespace {

struct FieldsRun {
  const std::uint8_t* field;  // of the first record
  std::size_t record_len_bytes;
  std::size_t count;
  std::size_t field_bytes;
  std::uint8_t* out;
};

struct RangesRun {
  const std::uint8_t* bytes;
  std::span<const ByteRange> ranges;
  std::uint8_t* out;
};

// How many ranges ahead of the copy CopyRanges asks for the bytes, and how many cache lines of
// each: the ranges are scattered, so each would otherwise wait for memory in turn.
constexpr std::size_t kRangesAhead = 8;
constexpr std::size_t kLinesAhead = 4;
constexpr std::size_t kCacheLineBytes = 64;

struct GatherRun {
  const std::uint8_t* records;
  std::int64_t record_count;
  std::size_t record_len_bytes;
  std::span<const std::int32_t> numbers;
  std::uint8_t* out;
};

void CopyFieldsOf(void* context) {
  const auto* run = static_cast<const FieldsRun*>(context);
  for (std::size_t i = 0; i < run->count; ++i) {
    // `field` already includes the field's offset, so whole record steps reach the same field
    // again: with 128-byte records and a 25-byte field, i = 2 copies from field + 256 to out + 50.
    std::memcpy(run->out + i * run->field_bytes, run->field + i * run->record_len_bytes,
                run->field_bytes);
  }
}

void Gather(void* context) {
  const auto* run = static_cast<const GatherRun*>(context);
  std::uint8_t* out = run->out;
  for (const std::int32_t number : run->numbers) {
    // Numbers count from 1, so number 3 of 128-byte records starts at byte 256. The test must come
    // before the cast, which would turn 0 or a negative number into a huge offset.
    if (number >= 1 && number <= run->record_count) {
      std::memcpy(out, run->records + static_cast<std::size_t>(number - 1) * run->record_len_bytes,
                  run->record_len_bytes);
    } else {
      std::memset(out, 0, run->record_len_bytes);
    }
    // Moves on after a zeroed record too, so that the record for numbers[i] lands at out + i *
    // record_len_bytes.
    out += run->record_len_bytes;
  }
}

void CopyRangesOf(void* context) {
  const auto* run = static_cast<const RangesRun*>(context);
  std::uint8_t* out = run->out;
  const std::size_t count = run->ranges.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kRangesAhead < count) {
      const ByteRange& ahead = run->ranges[i + kRangesAhead];
      const std::uint8_t* first = run->bytes + ahead.offset;
      // Rounded up to whole lines, then capped: a range of 100 bytes asks for 2 lines, one of 1000
      // bytes for 4 instead of 16.
      const std::size_t lines =
          std::min(kLinesAhead, (ahead.bytes + kCacheLineBytes - 1) / kCacheLineBytes);
      for (std::size_t line = 0; line < lines; ++line) {
        __builtin_prefetch(first + line * kCacheLineBytes);
      }
    }
    const ByteRange& range = run->ranges[i];
    std::memcpy(out, run->bytes + range.offset, range.bytes);
    out += range.bytes;
  }
}

}  // namespace

DosError MappedFile::Open(std::string_view dos_path, PageEntry entry) {
  if (DosError error = OpenFile(dos_path, file_, /*read_only=*/true); error != kOk) {
    return error;
  }
  if (DosError error = FileLength(file_.handle(), length_bytes_); error != kOk) {
    return error;
  }
  return MapOrRead(file_.handle(), entry);
}

DosError MappedFile::Open(FileHandle handle, std::int64_t length_bytes) {
  // file_ stays empty on this path, so the caller's handle is not closed along with this object.
  length_bytes_ = length_bytes;
  return MapOrRead(handle, PageEntry::kAtOnce);
}

DosError MappedFile::MapOrRead(FileHandle handle, PageEntry entry) {
  // A mapping of length 0 is refused by mmap. bytes_ stays null, and GatherRecords then finds a
  // record count of 0 and never reads through it.
  if (length_bytes_ == 0) {
    return kOk;
  }
  if (mapping_.Map(handle, 0, length_bytes_) == kOk) {
    bytes_ = mapping_.data();
    // The pages are entered into the mapping at once instead of one fault at a time as they are
    // met. Only a request: where it is refused, or the file is shorter, the reads fault them in.
    if (entry == PageEntry::kAtOnce) {
      static_cast<void>(madvise(const_cast<std::uint8_t*>(bytes_),
                                static_cast<std::size_t>(length_bytes_), MADV_POPULATE_READ));
    }
    return kOk;
  }
  // No mapping here: the whole file read once.
  read_.resize(static_cast<std::size_t>(length_bytes_));
  if (DosError error = ReadBytesAt(handle, 0, read_.data(), read_.size()); error != kOk) {
    read_.clear();
    // Back to the length of an empty file, so that RecordCount does not promise records whose
    // bytes never arrived.
    length_bytes_ = 0;
    return error;
  }
  bytes_ = read_.data();
  return kOk;
}

DosError MappedFile::CopyFields(std::size_t record_len_bytes, std::size_t first, std::size_t count,
                                std::size_t field_offset, std::size_t field_bytes,
                                std::uint8_t* out) const {
  if (count == 0) {
    return kOk;
  }
  FieldsRun run{bytes_ + first * record_len_bytes + field_offset, record_len_bytes, count,
                field_bytes, out};
  return ReadMappedBytes(&CopyFieldsOf, &run);
}

DosError MappedFile::CopyRanges(std::span<const ByteRange> ranges, std::uint8_t* out) const {
  if (ranges.empty()) {
    return kOk;
  }
  RangesRun run{bytes_, ranges, out};
  return ReadMappedBytes(&CopyRangesOf, &run);
}

DosError MappedFile::GatherRecords(std::size_t record_len_bytes,
                                   std::span<const std::int32_t> numbers, std::uint8_t* out) const {
  // The limit is the number of whole records: a file of 300 bytes holds 2 records of 128, so
  // number 3 comes out as zeros.
  GatherRun run{bytes_, RecordCount(record_len_bytes), record_len_bytes, numbers, out};
  return ReadMappedBytes(&Gather, &run);
}

}  // namespace brmk
