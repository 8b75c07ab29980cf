#include "bkfiler/dirdata/dir_scan.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <vector>

#include "common/errors.h"

namespace brmk::bkfiler {

namespace {

constexpr std::int64_t kScanBlockBytes = 256 * 1024;

// Hands the bytes of `file` to `scanner` a block at a time, then finishes it. Returns the file
// routines' error number.
DosError ScanMapped(const MappedFile& file, DirScanner& scanner) {
  std::vector<std::uint8_t> block(
      static_cast<std::size_t>(std::clamp<std::int64_t>(file.length_bytes(), 0, kScanBlockBytes)));
  for (std::int64_t position = 0; position < file.length_bytes();) {
    const auto count = static_cast<std::size_t>(
        std::min<std::int64_t>(file.length_bytes() - position, kScanBlockBytes));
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

}  // namespace

DirScanner::DirScanner(std::int64_t length_bytes, bool collect_names, DirScan& scan)
    : left_bytes_(length_bytes), collect_names_(collect_names), scan_(scan) {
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
  scanner_.emplace(length_bytes, collect_names, scan);
  error_ = file_.Open(handle, length_bytes);
  if (error_ == kOk) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      Run();  // no thread to be had: the scan is made here and now
    }
  }
  return error_;
}

DosError DirScanThread::Wait() {
  if (thread_.joinable()) {
    thread_.join();
  }
  return error_;
}

void DirScanThread::Run() {
  error_ = ScanMapped(file_, *scanner_);
}

DosError ScanDirFile(FileHandle handle, std::int64_t length_bytes, bool collect_names,
                     DirScan& scan) {
  DirScanner scanner(length_bytes, collect_names, scan);
  MappedFile file;
  if (const DosError error = file.Open(handle, length_bytes); error != kOk) {
    return error;
  }
  return ScanMapped(file, scanner);
}

}  // namespace brmk::bkfiler
