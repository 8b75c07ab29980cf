#include "bkfiler/sort/entry_order.h"

#include <algorithm>
#include <array>

#include "common/dos_path.h"
#include "common/errors.h"
#include "common/file_sort.h"
#include "common/text.h"
#include "common/transient_files.h"
#include "common/work_file.h"

namespace brmk::bkfiler {

namespace {

// The keys are made this many entries at a time.
constexpr std::size_t kKeyBatchEntries = 4096;

// The index that the engine writes, which a signal must not leave behind either: registered
// while it may exist, deleted when the order has been read from it.
class EngineIndexFile {
 public:
  explicit EngineIndexFile(std::string_view dos_path)
      : dos_path_(dos_path), slot_(RegisterTransientFile(ResolveForCreate(dos_path).path)) {}
  ~EngineIndexFile() {
    DeleteIgnoringError(dos_path_);
    UnregisterTransientFile(slot_);
  }
  EngineIndexFile(const EngineIndexFile&) = delete;
  EngineIndexFile& operator=(const EngineIndexFile&) = delete;

 private:
  std::string dos_path_;
  int slot_;
};

int BuildKeys(const DirFile& dir, int method, EntryReader& reader,
              std::vector<std::uint8_t>& keys) {
  const auto key_bytes = static_cast<std::size_t>(KeyRecordBytes(method));
  keys.assign(dir.entries.size() * key_bytes, 0);
  // The first bytes of the entries, copied one after another a batch at a time, so that the
  // copies stay in the cache until their keys are made.
  std::vector<ByteRange> heads;
  std::vector<std::uint8_t> head_text(kKeyBatchEntries * kKeySourceBytes);
  for (std::size_t first = 0; first < dir.entries.size(); first += kKeyBatchEntries) {
    const std::size_t last = std::min(dir.entries.size(), first + kKeyBatchEntries);
    heads.clear();
    for (std::size_t i = first; i < last; ++i) {
      const DirEntry& entry = dir.entries[i];
      heads.push_back(reader.RangeOf(
          entry.start,
          std::min(entry.end, entry.start + static_cast<std::int64_t>(kKeySourceBytes) - 1)));
    }
    if (const int error = reader.Copy(heads, head_text.data()); error != kOk) {
      return error;
    }
    const char* head = reinterpret_cast<const char*>(head_text.data());
    for (std::size_t i = first; i < last; ++i) {
      const std::size_t bytes = heads[i - first].bytes;
      PutSortKey(std::string_view(head, bytes), method, keys.data() + i * key_bytes);
      head += bytes;
    }
  }
  return kOk;
}

// Every number from 1 to `count` exactly once.
bool ListsEveryEntryOnce(const std::vector<std::int32_t>& entry_order, std::size_t count) {
  std::vector<bool> seen(count + 1, false);
  for (const std::int32_t number : entry_order) {
    if (number < 1 || static_cast<std::size_t>(number) > count || seen[number]) {
      return false;
    }
    seen[number] = true;
  }
  return entry_order.size() == count;
}

}  // namespace

int OrderEntries(const DirFile& dir, const DirSortOrder& order, EntryReader& reader,
                 std::vector<std::int32_t>& entry_order) {
  entry_order.clear();
  const std::size_t count = dir.entries.size();
  if (count == 0) {
    return kOk;
  }
  std::vector<std::uint8_t> keys;
  if (const int error = BuildKeys(dir, order.method, reader, keys); error != kOk) {
    return error;
  }
  // The key file is a scratch work file: written, read by the engine, and deleted.
  WorkFile key_file;
  if (const DosError error = key_file.Create({"", std::string(kKeyFileName), ""}); error != kOk) {
    return error;
  }
  if (const DosError error = key_file.Append(keys.data(), keys.size()); error != kOk) {
    return error;
  }
  if (const DosError error = key_file.Finish(); error != kOk) {
    return error;
  }
  const EngineIndexFile index_file(kKeyIndexFileName);
  const int record_bytes = KeyRecordBytes(order.method);
  std::int32_t first_record = 0;
  std::int32_t last_record = 0;
  const std::array<SortKey, 1> key_table = {KeyTableRow(order)};
  if (const int error = FileSort(kKeyFileName, kKeyIndexFileName, first_record, last_record,
                                 key_table, static_cast<std::int16_t>(record_bytes));
      error != kOk) {
    return error;
  }
  std::vector<std::int32_t> numbers(count);
  if (const int error = ReadArrayFile(kKeyIndexFileName, numbers.data(),
                                      static_cast<std::int64_t>(count), kElementInt32);
      error != kOk) {
    return error;
  }
  if (!ListsEveryEntryOnce(numbers, count)) {
    return kInputPastEnd;
  }
  entry_order = std::move(numbers);
  return kOk;
}

}  // namespace brmk::bkfiler
