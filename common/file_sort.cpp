// The file sort engine. Phase 1 reads the records in chunks that fit the memory budget, sorts
// each chunk on its slots and writes the chunk's tags as a run file; phase 2 merges all runs in
// one pass into the index, re-reading the keys from the data file by record number. When all
// records fit in one chunk, the index is written straight from memory.

#include "common/file_sort.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/file_sort_slots.h"
#include "common/files.h"
#include "common/text.h"

namespace brmk {

namespace {

constexpr std::int64_t kMaxChunkRecords = 32767;
constexpr int kMaxHandleCount = 255;
constexpr std::size_t kReadBlockBytes = 256 * 1024;
// During the merge, a gap between two wanted records of at most this many bytes is read
// through rather than skipped with a read of its own.
constexpr std::int64_t kReadThroughBytes = 16 * 1024;
constexpr std::size_t kIndexBlockBytes = 32 * 1024;

// The setting BRMK_SORT_MEMORY when it holds a positive number of bytes, else the default.
std::int64_t SortMemoryBytes() {
  const char* setting = std::getenv("BRMK_SORT_MEMORY");
  if (setting == nullptr) {
    return kDefaultSortMemoryBytes;
  }
  std::string_view text(setting);
  std::int64_t bytes = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  if (error != std::errc() || end != text.data() + text.size() || bytes <= 0) {
    return kDefaultSortMemoryBytes;
  }
  return bytes;
}

// Puts `values` in ascending order of their high 32 bits, equal ones staying in the order they
// had: a radix sort, one byte a pass from the lowest. `scratch` is working space.
void SortByHighHalf(std::vector<std::uint64_t>& values, std::vector<std::uint64_t>& scratch) {
  scratch.resize(values.size());
  for (int shift = 32; shift < 64; shift += 8) {
    std::array<std::size_t, 257> starts{};
    for (std::uint64_t value : values) {
      ++starts[(value >> shift & 0xFF) + 1];
    }
    for (std::size_t b = 1; b < starts.size(); ++b) {
      starts[b] += starts[b - 1];
    }
    for (std::uint64_t value : values) {
      scratch[starts[value >> shift & 0xFF]++] = value;
    }
    values.swap(scratch);
  }
}

std::string RunFileName(int run_number) {
  return "FileSort." + std::to_string(run_number);
}

// The state of one sort after its checks have passed.
class Sorter {
 public:
  Sorter(std::string_view input_path, std::string_view index_path, const SlotLayout& layout,
         int slot_bytes, int record_len_bytes, std::int32_t first_record, std::int64_t count,
         std::int64_t chunks)
      : input_path_(input_path),
        index_path_(index_path),
        layout_(layout),
        slot_bytes_(slot_bytes),
        record_len_(record_len_bytes),
        first_record_(first_record),
        count_(count),
        chunks_(chunks) {}

  // Runs both phases and the clean-up; returns the result code.
  int Run() {
    int code = Sort();
    CleanUp(code);
    return code;
  }

 private:
  struct MergeRun {
    FileHandle handle = kNoHandle;
    std::int64_t left = 0;  // entries not yet loaded, E
    std::int64_t load = 0;  // entries of a full load, B
    std::int64_t used = 0;  // entries output since the last refill, Used
  };

  std::uint8_t* Slot(std::int64_t index) { return slots_.data() + index * slot_bytes_; }

  int Sort() {
    // One chunk of N records, or C chunks of P and a last one of the remaining R0.
    std::int64_t per_chunk = chunks_ == 1 ? 0 : count_ / chunks_;
    std::int64_t remainder = count_ - per_chunk * chunks_;
    most_per_chunk_ = std::max(per_chunk, remainder);
    slots_.assign(static_cast<std::size_t>(most_per_chunk_ * slot_bytes_), 0);
    // Whole records, and no more than one chunk holds.
    std::int64_t block_records = std::min(
        most_per_chunk_,
        std::max<std::int64_t>(1, static_cast<std::int64_t>(kReadBlockBytes) / record_len_));
    block_.resize(static_cast<std::size_t>(block_records * record_len_));
    if (int code = OpenFile(input_path_, input_); code != kOk) {
      return code;
    }
    if (int code = SeekFile(input_, static_cast<std::int64_t>(first_record_ - 1) * record_len_);
        code != kOk) {
      return code;
    }
    next_record_ = first_record_;
    if (chunks_ == 1) {
      return SortInMemory();
    }
    for (std::int64_t run = 1; run <= chunks_; ++run) {
      if (int code = WriteRunFile(per_chunk, static_cast<std::int16_t>(run)); code != kOk) {
        return code;
      }
    }
    if (remainder > 0) {
      if (int code = WriteRunFile(remainder, static_cast<std::int16_t>(chunks_ + 1)); code != kOk) {
        return code;
      }
    }
    return Merge();
  }

  // Reads the next `count` records into slots 0 to count - 1 with run number `run_number`.
  int ReadChunk(std::int64_t count, std::int16_t run_number) {
    const std::int64_t block_records = static_cast<std::int64_t>(block_.size()) / record_len_;
    for (std::int64_t done = 0; done < count;) {
      std::int64_t records = std::min(block_records, count - done);
      if (int code =
              ReadBytes(input_, block_.data(), static_cast<std::size_t>(records * record_len_));
          code != kOk) {
        return code;
      }
      for (std::int64_t i = 0; i < records; ++i) {
        layout_.Fill(block_.data() + i * record_len_, static_cast<std::int32_t>(next_record_++),
                     run_number, Slot(done + i));
      }
      done += records;
    }
    return kOk;
  }

  // Everything fits: sort the one chunk and write its record numbers as the index.
  int SortInMemory() {
    if (int code = ReadChunk(count_, 1); code != kOk) {
      return code;
    }
    SortRecordsByKeys(slots_.data(), slot_bytes_, static_cast<std::int32_t>(count_),
                      layout_.slot_keys());
    std::vector<std::uint8_t> numbers(static_cast<std::size_t>(count_ * 4));
    for (std::int64_t i = 0; i < count_; ++i) {
      std::memcpy(numbers.data() + i * 4, layout_.Tag(Slot(i)), 4);
    }
    // Replaces the empty index file made before the checks.
    return WriteArrayFile(index_path_, numbers.data(), count_, 4);
  }

  // Sorts the next chunk of `count` records and writes its tags as run file `run_number`.
  int WriteRunFile(std::int64_t count, std::int16_t run_number) {
    if (int code = ReadChunk(count, run_number); code != kOk) {
      return code;
    }
    SortRecordsByKeys(slots_.data(), slot_bytes_, static_cast<std::int32_t>(count),
                      layout_.slot_keys());
    tags_.resize(static_cast<std::size_t>(count * kSlotTagBytes));
    for (std::int64_t i = 0; i < count; ++i) {
      std::memcpy(&tags_[static_cast<std::size_t>(i * kSlotTagBytes)], layout_.Tag(Slot(i)),
                  kSlotTagBytes);
    }
    // Counted before the write, so that a file left half-written is deleted too.
    ++run_files_;
    return WriteArrayFile(RunFileName(run_number), tags_.data(), count, kSlotTagBytes);
  }

  // Loads the next `count` tags of `run` into the slots from fill_ on, in tag order, with their
  // keys re-read from the data file by record number. The records are fetched in the order of
  // their numbers and only their key spans are read: a stretch of wanted records that lie close
  // together in one read, from the key span of its first to that of its last; a gap wider than
  // kReadThroughBytes starts a new read, since reading it through costs more.
  int Load(MergeRun& run, std::int64_t count) {
    tags_.resize(static_cast<std::size_t>(count * kSlotTagBytes));
    if (int code = ReadBytes(run.handle, tags_.data(), tags_.size()); code != kOk) {
      return code;
    }
    // Each wanted record as its number (high half) and its place in the load (low half).
    wanted_.resize(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
      auto number = static_cast<std::uint32_t>(GetInt32(&tags_[i * kSlotTagBytes]));
      wanted_[static_cast<std::size_t>(i)] = std::uint64_t{number} << 32 | std::uint64_t(i);
    }
    SortByHighHalf(wanted_, scratch_);
    auto number_of = [&](std::size_t k) {
      return std::int64_t{static_cast<std::int32_t>(wanted_[k] >> 32)};
    };
    const std::int64_t span_bytes = layout_.key_span_bytes();
    const auto block_bytes = static_cast<std::int64_t>(block_.size());
    for (std::size_t k = 0; k < wanted_.size();) {
      std::int64_t start = number_of(k);
      std::size_t end = k + 1;
      while (end < wanted_.size() &&
             (number_of(end) - number_of(end - 1)) * record_len_ - span_bytes <=
                 kReadThroughBytes &&
             (number_of(end) - start) * record_len_ + span_bytes <= block_bytes) {
        ++end;
      }
      std::int64_t bytes = (number_of(end - 1) - start) * record_len_ + span_bytes;
      std::int64_t offset = (start - 1) * record_len_ + layout_.key_span_offset();
      if (int code = ReadBytesAt(input_, offset, block_.data(), static_cast<std::size_t>(bytes));
          code != kOk) {
        return code;
      }
      for (; k < end; ++k) {
        std::int64_t i = static_cast<std::int64_t>(wanted_[k] & 0xFFFFFFFFu);
        auto number = static_cast<std::int32_t>(number_of(k));
        layout_.FillFromKeySpan(block_.data() + (number - start) * record_len_, number,
                                GetInt16(&tags_[i * kSlotTagBytes + 4]), Slot(fill_ + i));
      }
    }
    fill_ += count;
    run.left -= count;
    return kOk;
  }

  // Gives each run back the slots it has used (or what is left of it), written from slot 0
  // over slots that are already output. Sets `refilled` when any slot was loaded.
  int Refill(bool& refilled) {
    refilled = false;
    for (MergeRun& run : runs_) {
      std::int64_t count = run.left;
      if (run.used <= run.left) {
        count = run.used;
        run.used = 0;
      }
      if (count == 0) {
        continue;
      }
      if (!refilled) {
        fill_ = 0;
      }
      refilled = true;
      if (int code = Load(run, count); code != kOk) {
        return code;
      }
    }
    return kOk;
  }

  int AppendToIndex(std::int32_t record_number) {
    std::uint8_t bytes[4];
    PutInt32(bytes, record_number);
    index_block_.insert(index_block_.end(), bytes, bytes + 4);
    if (index_block_.size() < kIndexBlockBytes) {
      return kOk;
    }
    return FlushIndex();
  }

  int FlushIndex() {
    if (index_block_.empty()) {
      return kOk;
    }
    int code = WriteBytes(index_, index_block_.data(), index_block_.size());
    index_block_.clear();
    return code;
  }

  // Merges the F run files in one pass into the index.
  int Merge() {
    if (int code = CreateFile(index_path_, index_); code != kOk) {
      return code;
    }
    runs_.resize(static_cast<std::size_t>(run_files_));
    for (int i = 0; i < run_files_; ++i) {
      MergeRun& run = runs_[static_cast<std::size_t>(i)];
      if (int code = OpenFile(RunFileName(i + 1), run.handle); code != kOk) {
        return code;
      }
      std::int64_t length = 0;
      if (int code = FileLength(run.handle, length); code != kOk) {
        return code;
      }
      run.left = length / kSlotTagBytes;
    }
    // At least one slot per run: a share of 0 would leave an empty buffer that never fills.
    std::int64_t share = std::max<std::int64_t>(1, most_per_chunk_ / run_files_);
    std::int64_t buffer_slots = 0;
    for (MergeRun& run : runs_) {
      run.load = std::min(share, run.left);
      buffer_slots += run.load;
    }
    slots_ = std::vector<std::uint8_t>(static_cast<std::size_t>(buffer_slots * slot_bytes_));
    fill_ = 0;
    for (MergeRun& run : runs_) {
      if (int code = Load(run, run.load); code != kOk) {
        return code;
      }
    }

    std::int64_t written = 0;
    while (true) {
      SortRecordsByKeys(slots_.data(), slot_bytes_, static_cast<std::int32_t>(buffer_slots),
                        layout_.slot_keys());
      bool refilled = false;
      for (std::int64_t i = 0; i < buffer_slots && !refilled; ++i) {
        std::uint8_t* slot = Slot(i);
        std::int32_t record_number = layout_.RecordNumber(slot);
        std::int16_t run_number = layout_.RunNumber(slot);
        std::memset(layout_.Tag(slot), 0, kSlotTagBytes);
        if (run_number <= 0) {
          continue;
        }
        MergeRun& run = runs_[static_cast<std::size_t>(run_number - 1)];
        ++run.used;
        if (int code = AppendToIndex(record_number); code != kOk) {
          return code;
        }
        if (++written == count_) {
          return FinishMerge();
        }
        if (run.used == run.left || run.used == run.load) {
          if (int code = Refill(refilled); code != kOk) {
            return code;
          }
        }
      }
    }
  }

  int FinishMerge() {
    if (int code = FlushIndex(); code != kOk) {
      return code;
    }
    int code = CloseFile(index_);
    index_ = kNoHandle;
    return code;
  }

  // Closes every file still open and deletes the run files; on a failure ending also the
  // index. The result code stays as it is.
  void CleanUp(int code) {
    // The files are given up here: the input was only read, the run files are deleted next,
    // and an index still open is one that failed (its code is the result).
    if (input_ != kNoHandle) {
      CloseIgnoringError(input_);
    }
    if (index_ != kNoHandle) {
      CloseIgnoringError(index_);
    }
    for (MergeRun& run : runs_) {
      if (run.handle != kNoHandle) {
        CloseIgnoringError(run.handle);
      }
    }
    for (int run = 1; run <= run_files_; ++run) {
      DeleteIgnoringError(RunFileName(run));
    }
    if (code != kOk) {
      DeleteIgnoringError(index_path_);
    }
  }

  std::string_view input_path_;
  std::string_view index_path_;
  const SlotLayout& layout_;
  int slot_bytes_;
  int record_len_;
  std::int32_t first_record_;
  std::int64_t count_;   // N
  std::int64_t chunks_;  // C
  std::int64_t most_per_chunk_ = 0;

  FileHandle input_ = kNoHandle;
  FileHandle index_ = kNoHandle;
  std::vector<std::uint8_t> slots_;
  std::vector<std::uint8_t> block_;    // records read in one piece
  std::vector<std::uint8_t> tags_;     // the tags of one run file or one load
  std::vector<std::uint64_t> wanted_;  // the records of one load by number
  std::vector<std::uint64_t> scratch_;
  std::vector<std::uint8_t> index_block_;
  std::int64_t next_record_ = 0;
  int run_files_ = 0;  // F
  std::vector<MergeRun> runs_;
  std::int64_t fill_ = 0;  // next slot that a load writes
};

}  // namespace

int FileSort(std::string_view input_path, std::string_view index_path, std::int32_t& first_record,
             std::int32_t& last_record, std::span<const SortKey> keys, std::int16_t record_length) {
  bool fold_case = record_length < 0;
  int record_len = record_length < 0 ? -record_length : record_length;
  if (!FileExists(input_path)) {
    return kFileNotFound;
  }
  FileHandle index = kNoHandle;
  if (int code = CreateFile(index_path, index); code != kOk) {
    DeleteIgnoringError(index_path);  // an old index that could not be replaced is not left
    return code;
  }
  if (int code = CloseFile(index); code != kOk) {
    DeleteIgnoringError(index_path);
    return code;
  }

  // Each failing check sets the code; the last one set is the result.
  int code = kOk;
  if (last_record == 0) {
    std::int64_t length = 0;
    if (int length_code = FileLengthByName(input_path, length); length_code != kOk) {
      DeleteIgnoringError(index_path);
      return length_code;
    }
    last_record = record_len == 0 ? 0 : static_cast<std::int32_t>(length / record_len);
    if (last_record == 0) {
      code = kInputPastEnd;
    } else {
      first_record = 1;
    }
  }
  std::int64_t count = static_cast<std::int64_t>(last_record) - first_record + 1;
  if (code == kOk && (first_record < 1 || count < 1)) {
    code = kInputPastEnd;
  }

  SlotLayout layout(keys, fold_case);
  int key_width = layout.key_width_bytes();
  // A record of no bytes holds no key (and would leave nothing to read records by).
  if (record_len == 0 || record_len < key_width || !layout.FitsRecord(record_len)) {
    code = kSortRecordTooShort;
  }
  int slot_bytes = SlotSizeFor(key_width);
  std::int64_t chunks = 1;
  if (slot_bytes == 0) {
    code = kSortKeysTooWide;
  } else {
    // The free string space is the budget setting itself, so a slot too large for it is also
    // refused by the two-slot check below, whose code, coming later, is the result.
    std::int64_t budget = SortMemoryBytes() - kSortReserveBytes;
    if (2 * slot_bytes > budget) {
      code = kSortNoMemory;
    }
    if (code == kOk) {
      chunks = count * slot_bytes / budget + 1;
      while (count / chunks > kMaxChunkRecords) {
        ++chunks;
      }
    }
  }
  if (code == kOk && CountFreeHandles() - 2 <= chunks) {
    code = kTooManyOpenFiles;
  }
  if (code != kOk) {
    DeleteIgnoringError(index_path);
    return code;
  }
  return Sorter(input_path, index_path, layout, slot_bytes, record_len, first_record, count, chunks)
      .Run();
}

int CountFreeHandles() {
  std::array<FileHandle, kMaxHandleCount> handles{};
  int count = 0;
  while (count < kMaxHandleCount && OpenFile("NUL", handles[count]) == kOk) {
    ++count;
  }
  for (int i = 0; i < count; ++i) {
    CloseIgnoringError(handles[i]);  // NUL: nothing to report
  }
  SetLastFileError(kOk);
  return count;
}

}  // namespace brmk
