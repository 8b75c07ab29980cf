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
#include <memory>
#include <string>
#include <vector>

#include "common/dos_path.h"
#include "common/errors.h"
#include "common/file_mapping.h"
#include "common/file_sort_order.h"
#include "common/file_sort_slots.h"
#include "common/files.h"
#include "common/text.h"
#include "common/transient_files.h"

namespace brmk {

namespace {

constexpr std::int64_t kMaxChunkRecords = 32767;
constexpr int kMaxHandleCount = 255;
constexpr std::size_t kReadBlockBytes = 256 * 1024;
constexpr std::size_t kIndexBlockBytes = 32 * 1024;
constexpr std::int64_t kFetchAheadRecords = 16;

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

// The count of CountFreeHandles, stopping at `most` opens.
int CountFreeHandlesUpTo(int most) {
  std::array<FileHandle, kMaxHandleCount> handles{};
  int count = 0;
  while (count < most && OpenFile("NUL", handles[count]) == kOk) {
    ++count;
  }
  for (int i = 0; i < count; ++i) {
    CloseIgnoringError(handles[i]);  // NUL: nothing to report
  }
  SetLastFileError(kOk);
  return count;
}

std::string RunFileName(int run_number) {
  return "FileSort." + std::to_string(run_number);
}

// The state of one sort after its checks have passed. The slots of a chunk, and later those of
// the merge buffer, lie in one block; the entries in front of them name the slots in their
// current order, so that sorting moves entries and never a slot. The records are read in place
// through a mapping of the sorted range of the data file, or with reads where the file cannot be
// mapped.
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

  // What a body run under ReadMappedBytes works on.
  struct MappedFill {
    Sorter* sorter;
    std::int64_t count;
    std::int16_t run_number;
  };

  std::uint8_t* Slot(std::int64_t index) { return slots_.get() + index * slot_bytes_; }
  // The slot at `position` in the current order.
  std::uint8_t* SlotAt(std::int64_t position) {
    return Slot(entries_[static_cast<std::size_t>(position)].index);
  }
  std::span<SortEntry> Entries(std::int64_t from, std::int64_t count) {
    return std::span(entries_).subspan(static_cast<std::size_t>(from),
                                       static_cast<std::size_t>(count));
  }

  int Sort() {
    // One chunk of N records, or C chunks of P and a last one of the remaining R0.
    std::int64_t per_chunk = chunks_ == 1 ? 0 : count_ / chunks_;
    std::int64_t remainder = count_ - per_chunk * chunks_;
    most_per_chunk_ = std::max(per_chunk, remainder);
    // Every slot is filled before it is read: the block needs no clearing.
    slots_ = std::make_unique_for_overwrite<std::uint8_t[]>(
        static_cast<std::size_t>(most_per_chunk_ * slot_bytes_));
    entries_.resize(static_cast<std::size_t>(most_per_chunk_));
    if (int code = OpenFile(input_path_, input_); code != kOk) {
      return code;
    }
    if (int code = OpenRecords(); code != kOk) {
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

  // Makes the records of the sorted range readable: mapped, or else through the read block
  // with the input positioned at the first of them. A range that the file does not hold whole
  // gives 62, as a read past its end does.
  int OpenRecords() {
    const std::int64_t start = static_cast<std::int64_t>(first_record_ - 1) * record_len_;
    const std::int64_t bytes = count_ * record_len_;
    std::int64_t length = 0;
    if (int code = FileLength(input_, length); code != kOk) {
      return code;
    }
    if (length < start + bytes) {
      return kInputPastEnd;
    }
    if (records_.Map(input_, start, bytes) == kOk) {
      return kOk;
    }
    // Whole records, and no more than one chunk holds.
    std::int64_t block_records = std::min(
        most_per_chunk_,
        std::max<std::int64_t>(1, static_cast<std::int64_t>(kReadBlockBytes) / record_len_));
    block_.resize(static_cast<std::size_t>(block_records * record_len_));
    return SeekFile(input_, start);
  }

  // Builds the slots of the next `count` records with run number `run_number` in slots 0 to
  // count - 1, and entries 0 to count - 1 naming them in that order, ranked on the first key.
  int ReadChunk(std::int64_t count, std::int16_t run_number) {
    int code = kOk;
    if (records_.data() != nullptr) {
      MappedFill fill{this, count, run_number};
      code = ReadMappedBytes(
          [](void* context) {
            auto* f = static_cast<MappedFill*>(context);
            f->sorter->FillChunkFromMapping(f->count, f->run_number);
          },
          &fill);
    } else {
      code = ReadChunkByReads(count, run_number);
    }
    if (code != kOk) {
      return code;
    }
    next_record_ += count;
    for (std::int64_t i = 0; i < count; ++i) {
      entries_[static_cast<std::size_t>(i)].index = static_cast<std::int32_t>(i);
    }
    RankEntries(Entries(0, count), slots_.get(), slot_bytes_, layout_.slot_keys().front());
    return kOk;
  }

  void FillChunkFromMapping(std::int64_t count, std::int16_t run_number) {
    const std::uint8_t* record = records_.data() + (next_record_ - first_record_) * record_len_;
    for (std::int64_t i = 0; i < count; ++i) {
      layout_.Fill(record + i * record_len_, static_cast<std::int32_t>(next_record_ + i),
                   run_number, Slot(i));
    }
  }

  int ReadChunkByReads(std::int64_t count, std::int16_t run_number) {
    const std::int64_t block_records = static_cast<std::int64_t>(block_.size()) / record_len_;
    for (std::int64_t done = 0; done < count;) {
      std::int64_t records = std::min(block_records, count - done);
      if (int code =
              ReadBytes(input_, block_.data(), static_cast<std::size_t>(records * record_len_));
          code != kOk) {
        return code;
      }
      for (std::int64_t i = 0; i < records; ++i) {
        layout_.Fill(block_.data() + i * record_len_,
                     static_cast<std::int32_t>(next_record_ + done + i), run_number,
                     Slot(done + i));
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
    OrderEntriesByKeys(Entries(0, count_), slots_.get(), slot_bytes_, layout_.slot_keys(),
                       scratch_);
    tags_.resize(static_cast<std::size_t>(count_ * 4));
    for (std::int64_t i = 0; i < count_; ++i) {
      std::memcpy(&tags_[static_cast<std::size_t>(i * 4)], layout_.Tag(SlotAt(i)), 4);
    }
    DropEmptyIndex();
    return WriteArrayFile(index_path_, tags_.data(), count_, 4);
  }

  // Deletes the empty index file made before the checks, which the index written next replaces:
  // a file cut to nothing and written again is written out to the disk when it is closed
  // (ext4's replace-by-truncate safeguard), and deleting it later waits for that writing.
  void DropEmptyIndex() { DeleteIgnoringError(index_path_); }

  // Sorts the next chunk of `count` records and writes its tags as run file `run_number`.
  int WriteRunFile(std::int64_t count, std::int16_t run_number) {
    if (int code = ReadChunk(count, run_number); code != kOk) {
      return code;
    }
    OrderEntriesByKeys(Entries(0, count), slots_.get(), slot_bytes_, layout_.slot_keys(), scratch_);
    tags_.resize(static_cast<std::size_t>(count * kSlotTagBytes));
    for (std::int64_t i = 0; i < count; ++i) {
      std::memcpy(&tags_[static_cast<std::size_t>(i * kSlotTagBytes)], layout_.Tag(SlotAt(i)),
                  kSlotTagBytes);
    }
    // Registered and counted before the file is made, so that a file left half-written is
    // deleted too, by the clean-up or by a signal that ends the program.
    const std::string name = RunFileName(run_number);
    const HostPath host = ResolveForCreate(name);
    run_file_registrations_.push_back(host.error == kOk ? RegisterTransientFile(host.path) : -1);
    ++run_files_;
    return WriteArrayFile(name, tags_.data(), count, kSlotTagBytes);
  }

  // Loads the next `count` tags of `run` into the slots at positions fill_ on, in tag order,
  // with their keys re-read from the data file by record number.
  int Load(MergeRun& run, std::int64_t count) {
    tags_.resize(static_cast<std::size_t>(count * kSlotTagBytes));
    if (int code = ReadBytes(run.handle, tags_.data(), tags_.size()); code != kOk) {
      return code;
    }
    // The run files are this sort's own, but a tag changed meanwhile must not lead the loads
    // outside the records or the merge outside its runs.
    const auto run_number = static_cast<std::int16_t>(&run - runs_.data() + 1);
    for (std::int64_t i = 0; i < count; ++i) {
      const std::uint8_t* tag = &tags_[static_cast<std::size_t>(i * kSlotTagBytes)];
      std::int32_t number = GetInt32(tag);
      if (number < first_record_ || number - first_record_ >= count_ ||
          GetInt16(tag + 4) != run_number) {
        return kInputPastEnd;
      }
    }
    int code = kOk;
    if (records_.data() != nullptr) {
      MappedFill fill{this, count, 0};
      code = ReadMappedBytes(
          [](void* context) {
            auto* f = static_cast<MappedFill*>(context);
            f->sorter->FillLoadFromMapping(f->count);
          },
          &fill);
    } else {
      code = LoadByReads(count);
    }
    if (code != kOk) {
      return code;
    }
    RankEntries(Entries(fill_, count), slots_.get(), slot_bytes_, layout_.slot_keys().front());
    piece_starts_.push_back(static_cast<std::size_t>(fill_));
    fill_ += count;
    run.left -= count;
    return kOk;
  }

  // The records of a load lie anywhere in their chunk, so each is fetched from memory a few
  // records ahead of its use: the fetches then overlap instead of waiting one after another.
  void FillLoadFromMapping(std::int64_t count) {
    const std::uint8_t* first_span = records_.data() + layout_.key_span_offset();
    auto span_of = [&](std::int64_t i) {
      std::int32_t number = GetInt32(&tags_[static_cast<std::size_t>(i * kSlotTagBytes)]);
      return first_span + static_cast<std::ptrdiff_t>(number - first_record_) * record_len_;
    };
    for (std::int64_t i = 0; i < std::min(count, kFetchAheadRecords); ++i) {
      __builtin_prefetch(span_of(i));
    }
    for (std::int64_t i = 0; i < count; ++i) {
      if (i + kFetchAheadRecords < count) {
        __builtin_prefetch(span_of(i + kFetchAheadRecords));
      }
      const std::uint8_t* tag = &tags_[static_cast<std::size_t>(i * kSlotTagBytes)];
      layout_.FillFromKeySpan(span_of(i), GetInt32(tag), GetInt16(tag + 4), SlotAt(fill_ + i));
    }
  }

  int LoadByReads(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
      const std::uint8_t* tag = &tags_[static_cast<std::size_t>(i * kSlotTagBytes)];
      std::int32_t number = GetInt32(tag);
      std::int64_t offset =
          static_cast<std::int64_t>(number - 1) * record_len_ + layout_.key_span_offset();
      if (int code = ReadBytesAt(input_, offset, block_.data(),
                                 static_cast<std::size_t>(layout_.key_span_bytes()));
          code != kOk) {
        return code;
      }
      layout_.FillFromKeySpan(block_.data(), number, GetInt16(tag + 4), SlotAt(fill_ + i));
    }
    return kOk;
  }

  // Gives each run back the slots it has used (or what is left of it), written from slot 0
  // over slots that are already output. Sets `refilled` when any slot was loaded; then the
  // buffer's pieces in key order are the loads and the rest of the last order after them.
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
        piece_starts_.clear();
      }
      refilled = true;
      if (int code = Load(run, count); code != kOk) {
        return code;
      }
    }
    if (refilled) {
      piece_starts_.push_back(static_cast<std::size_t>(fill_));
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
    DropEmptyIndex();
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
    // The merge buffer takes the place of the chunk buffer, which is as large or larger except
    // when the chunks hold one record each.
    if (buffer_slots > most_per_chunk_) {
      slots_ = std::make_unique_for_overwrite<std::uint8_t[]>(
          static_cast<std::size_t>(buffer_slots * slot_bytes_));
      entries_.resize(static_cast<std::size_t>(buffer_slots));
    }
    for (std::int64_t i = 0; i < buffer_slots; ++i) {
      entries_[static_cast<std::size_t>(i)].index = static_cast<std::int32_t>(i);
    }
    fill_ = 0;
    piece_starts_.clear();
    for (MergeRun& run : runs_) {
      if (int code = Load(run, run.load); code != kOk) {
        return code;
      }
    }

    std::int64_t written = 0;
    while (true) {
      OrderPiecesByKeys(Entries(0, buffer_slots), piece_starts_, slots_.get(), slot_bytes_,
                        layout_.slot_keys(), scratch_);
      // Until a refill, the whole buffer is one piece in order.
      piece_starts_.assign(1, 0);
      bool refilled = false;
      for (std::int64_t i = 0; i < buffer_slots && !refilled; ++i) {
        std::uint8_t* slot = SlotAt(i);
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
      UnregisterTransientFile(run_file_registrations_[static_cast<std::size_t>(run - 1)]);
    }
    if (code != kOk) {
      DeleteIgnoringError(index_path_);
    }
  }

  std::string_view input_path_;
  std::string_view index_path_;
  const SlotLayout& layout_;
  int slot_bytes_;  // of a slot in memory: its key and tag
  int record_len_;
  std::int32_t first_record_;
  std::int64_t count_;   // N
  std::int64_t chunks_;  // C
  std::int64_t most_per_chunk_ = 0;

  FileHandle input_ = kNoHandle;
  FileHandle index_ = kNoHandle;
  FileMapping records_;              // records first_record_ to the last, when mappable
  std::vector<std::uint8_t> block_;  // records read in one piece, when not
  std::unique_ptr<std::uint8_t[]> slots_;
  std::vector<SortEntry> entries_;  // the slots in their current order
  SortScratch scratch_;
  std::vector<std::size_t> piece_starts_;  // of the merge buffer's pieces in key order
  std::vector<std::uint8_t> tags_;         // the tags of one run file or one load; the index
  std::vector<std::uint8_t> index_block_;
  std::int64_t next_record_ = 0;
  int run_files_ = 0;                        // F
  std::vector<int> run_file_registrations_;  // of run file n at n - 1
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
  // H - 2 <= C decides the same whether H counts every free handle or stops at C + 3, and each
  // handle counted is an open and a close of NUL.
  const auto handles_needed = static_cast<int>(std::min<std::int64_t>(chunks + 3, kMaxHandleCount));
  if (code == kOk && CountFreeHandlesUpTo(handles_needed) - 2 <= chunks) {
    code = kTooManyOpenFiles;
  }
  if (code != kOk) {
    DeleteIgnoringError(index_path);
    return code;
  }
  // The budget counts S bytes a slot; in memory a slot takes only its key and tag, without the
  // spare bytes up to S, which nothing reads.
  return Sorter(input_path, index_path, layout, key_width + kSlotTagBytes, record_len, first_record,
                count, chunks)
      .Run();
}

int CountFreeHandles() {
  return CountFreeHandlesUpTo(kMaxHandleCount);
}

}  // namespace brmk
