#pragma once
// An open file that is closed when its owner goes out of scope, so that an early return or a
// failure never leaves a handle open. A close there cannot report its error: where the close
// matters (after writing), call Close() and test what it returns.

#include <string_view>

#include "common/errors.h"
#include "common/files.h"

namespace brmk {

class OwnedFile {
 public:
  OwnedFile() = default;
  explicit OwnedFile(FileHandle handle) : handle_(handle) {}
  OwnedFile(OwnedFile&& other) noexcept : handle_(other.Release()) {}
  OwnedFile& operator=(OwnedFile&& other) noexcept;
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;
  ~OwnedFile();

  FileHandle handle() const { return handle_; }
  bool is_open() const { return handle_ != kNoHandle; }

  // Closes the file (the handle is given up even when the close fails); kOk when none is open.
  [[nodiscard]] DosError Close();
  // Gives the handle up without closing it.
  FileHandle Release();

 private:
  FileHandle handle_ = kNoHandle;
};

// The open routines of files.h for an owner: a file it already holds is closed first, and on
// success it holds the new one.
[[nodiscard]] DosError OpenFile(std::string_view dos_path, OwnedFile& file, bool read_only = false);
[[nodiscard]] DosError CreateFile(std::string_view dos_path, OwnedFile& file);
[[nodiscard]] DosError OpenOrCreateFile(std::string_view dos_path, OwnedFile& file);

}  // namespace brmk
