#include "bkfiler/dirdata/dir_scan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/errors.h"

namespace brmk::bkfiler {

namespace {

constexpr std::int64_t kScanBlockBytes = 256 * 1024;
// Files of this many bytes or more are scanned in two parts side by side.
constexpr std::int64_t kSplitScanBytes = 4 * 1024 * 1024;
// How far past the middle of the file the line end that splits it is looked for.
constexpr std::int64_t kSplitSearchBytes = 64 * 1024;

// Hands bytes `first` (from 0) to `end` of `file` to `scanner` a block at a time, then finishes
// it. Returns the file routines' error number.
DosError ScanPart(const MappedFile& file, std::int64_t first, std::int64_t end,
                  DirScanner& scanner) {
  std::vector<std::uint8_t> block(
      static_cast<std::size_t>(std::clamp<std::int64_t>(end - first, 0, kScanBlockBytes)));
  for (std::int64_t position = first; position < end;) {
    const auto count =
        static_cast<std::size_t>(std::min<std::int64_t>(end - position, kScanBlockBytes));
    const ByteRange range{position, count};
    if (const DosError error = file.CopyRanges({&range, 1}, block.data()); error != kOk) {
      return error;
    }
    scanner.Take(std::string_view(reinterpret_cast<const char*>(block.data()), count));
    position += static_cast<std::int64_t>(count);
  }
  scanner.Finish();
  return kOk;
}

// Where the second part of a split scan of `file` begins (from 0): just after the first line
// end past the middle; 0 when the file is not split (short, or no line end near the middle).
DosError SplitPoint(const MappedFile& file, std::int64_t& split) {
  split = 0;
  if (file.length_bytes() < kSplitScanBytes) {
    return kOk;
  }
  const ByteRange search{file.length_bytes() / 2,
                         static_cast<std::size_t>(std::min(
                             kSplitSearchBytes, file.length_bytes() - file.length_bytes() / 2))};
  std::vector<std::uint8_t> bytes(search.bytes);
  if (const DosError error = file.CopyRanges({&search, 1}, bytes.data()); error != kOk) {
    return error;
  }
  const void* line_feed = std::memchr(bytes.data(), '\n', bytes.size());
  if (line_feed != nullptr) {
    split = search.offset + (static_cast<const std::uint8_t*>(line_feed) - bytes.data()) + 1;
  }
  return kOk;
}

// The scan of all of `file` into `scan`. Returns the file routines' error number.
DosError ScanMapped(const MappedFile& file, bool collect_names, DirScan& scan) {
  std::int64_t split = 0;
  if (const DosError error = SplitPoint(file, split); error != kOk) {
    return error;
  }
  const std::int64_t first_end = split > 0 ? split : file.length_bytes();
  DirScanner first(first_end, collect_names, scan);
  if (split == 0) {
    return ScanPart(file, 0, first_end, first);
  }
  DirScan second_scan;
  DirScanner second(file.length_bytes() - split, collect_names, second_scan, split + 1);
  DosError second_error = kOk;
  DosError first_error = kOk;
  {
    const SideTask scan_second(
        [&] { second_error = ScanPart(file, split, file.length_bytes(), second); });
    first_error = ScanPart(file, 0, split, first);
  }
  if (first_error != kOk || second_error != kOk) {
    return first_error != kOk ? first_error : second_error;
  }
  scan.line_count += second_scan.line_count;
  scan.entry_starts.insert(scan.entry_starts.end(), second_scan.entry_starts.begin(),
                           second_scan.entry_starts.end());
  scan.names.merge(second_scan.names);
  return kOk;
}

}  // namespace

DirScanner::DirScanner(std::int64_t length_bytes, bool collect_names, DirScan& scan,
                       std::int64_t first_position)
    : left_bytes_(length_bytes),
      collect_names_(collect_names),
      scan_(scan),
      line_start_(first_position) {
  scan_ = DirScan{};
}

void DirScanner::Take(std::string_view block) {
  block = block.substr(
      0, static_cast<std::size_t>(std::clamp<std::int64_t>(left_bytes_, 0, std::ssize(block))));
  left_bytes_ -= std::ssize(block);
  while (!block.empty()) {
    const std::size_t line_feed = block.find('\n');
    const std::string_view piece = block.substr(0, line_feed);
    if (line_feed == std::string_view::npos) {
      Carry(piece);
      return;
    }
    if (line_length_ == 0) {
      // The common case: the whole line lies in this block.
      line_length_ = piece.size();
      EndLine(piece.substr(0, kFileLineTestBytes));
    } else {
      Carry(piece);
      EndLine(CarriedHead());
    }
    line_start_ += static_cast<std::int64_t>(line_length_) + 1;
    line_length_ = 0;
    block.remove_prefix(line_feed + 1);
  }
}

void DirScanner::Finish() {
  if (line_length_ > 0) {
    EndLine(CarriedHead());
  }
}

void DirScanner::Carry(std::string_view piece) {
  if (line_length_ < kFileLineTestBytes) {
    const std::size_t count = std::min(piece.size(), kFileLineTestBytes - line_length_);
    std::memcpy(line_head_ + line_length_, piece.data(), count);
  }
  line_length_ += piece.size();
}

std::string_view DirScanner::CarriedHead() const {
  return std::string_view(line_head_, std::min(line_length_, kFileLineTestBytes));
}

void DirScanner::EndLine(std::string_view head) {
  ++scan_.line_count;
  if (IsFileLine(head)) {
    scan_.entry_starts.push_back(line_start_);
    if (collect_names_) {
      scan_.names.emplace(head.substr(0, kFileNameColumns));
    }
  }
}

DirScanThread::~DirScanThread() {
  static_cast<void>(Wait());
}

DosError DirScanThread::Start(FileHandle handle, std::int64_t length_bytes, bool collect_names,
                              DirScan& scan) {
  collect_names_ = collect_names;
  scan_ = &scan;
  *scan_ = DirScan{};
  // The thread is the only one to set error_ once it has started: the result of the start is
  // the mapping's alone.
  if (const DosError error = file_.Open(handle, length_bytes); error != kOk) {
    error_ = error;
    return error;
  }
  scanning_ = std::make_unique<SideTask>([this] { Run(); });
  return kOk;
}

DosError DirScanThread::Wait() {
  if (scanning_) {
    scanning_->Wait();
  }
  return error_;
}

void DirScanThread::Run() {
  error_ = ScanMapped(file_, collect_names_, *scan_);
}

DosError ScanDirFile(FileHandle handle, std::int64_t length_bytes, bool collect_names,
                     DirScan& scan) {
  scan = DirScan{};
  MappedFile file;
  if (const DosError error = file.Open(handle, length_bytes); error != kOk) {
    return error;
  }
  return ScanMapped(file, collect_names, scan);
}

}  // namespace brmk::bkfiler
