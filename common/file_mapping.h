#pragma once
// A read-only mapping of part of an open file, for reading scattered records in place instead
// of copying each out with a read of its own. A file that another program cuts shorter while it
// is mapped raises a bus error on a read beyond its new end; code that reads a mapping runs
// inside ReadMappedBytes, which turns that into an error number.

#include <cstddef>
#include <cstdint>

#include "common/errors.h"
#include "common/files.h"

namespace brmk {

class FileMapping {
 public:
  FileMapping() = default;
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // Maps `length_bytes` bytes of the open file from byte `offset` on. Returns 0, or an error
  // number (also for the injected fault "map") with nothing mapped, for example on a file
  // system that cannot map files.
  // Pre: nothing is mapped yet; offset >= 0 and length_bytes >= 1.
  [[nodiscard]] DosError Map(FileHandle handle, std::int64_t offset, std::int64_t length_bytes);

  // Byte `offset` of the file (the first byte mapped); null when nothing is mapped.
  const std::uint8_t* data() const { return data_; }

 private:
  void* pages_ = nullptr;  // the mapping, from the page that holds byte `offset`
  std::size_t pages_bytes_ = 0;
  const std::uint8_t* data_ = nullptr;
};

// Runs `body(context)`, which reads mapped bytes. Returns 0, or 62 (input past end) when a
// mapped file was cut shorter meanwhile and `body` read beyond its new end: `body` is then left
// where it was, so it must hold nothing that needs a destructor or another release. Several
// threads may run their reads at once, each ending on its own.
[[nodiscard]] DosError ReadMappedBytes(void (*body)(void* context), void* context);

}  // namespace brmk
