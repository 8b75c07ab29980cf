#include "common/owned_file.h"

#include <string_view>

namespace brmk {

namespace {

using PlainOpen = DosError (*)(std::string_view, FileHandle&);

DosError OpenInto(OwnedFile& file, std::string_view dos_path, PlainOpen open) {
  // The file held before is given up for the new one; its close has nothing to report that
  // the caller, which has moved on, could act on.
  static_cast<void>(file.Close());
  FileHandle handle = kNoHandle;
  DosError error = open(dos_path, handle);
  if (error == kOk) {
    file = OwnedFile(handle);
  }
  return error;
}

}  // namespace

OwnedFile& OwnedFile::operator=(OwnedFile&& other) noexcept {
  if (this != &other) {
    static_cast<void>(Close());  // as the destructor
    handle_ = other.Release();
  }
  return *this;
}

OwnedFile::~OwnedFile() {
  // No caller is left to tell; a close that matters is made with Close() beforehand.
  static_cast<void>(Close());
}

DosError OwnedFile::Close() {
  if (handle_ == kNoHandle) {
    return kOk;
  }
  return CloseFile(Release());
}

FileHandle OwnedFile::Release() {
  FileHandle handle = handle_;
  handle_ = kNoHandle;
  return handle;
}

DosError OpenFile(std::string_view dos_path, OwnedFile& file, bool read_only) {
  if (read_only) {
    return OpenInto(file, dos_path, [](std::string_view path, FileHandle& handle) {
      return OpenFile(path, handle, true);
    });
  }
  return OpenInto(file, dos_path,
                  [](std::string_view path, FileHandle& handle) { return OpenFile(path, handle); });
}

DosError CreateFile(std::string_view dos_path, OwnedFile& file) {
  return OpenInto(file, dos_path, [](std::string_view path, FileHandle& handle) {
    return CreateFile(path, handle);
  });
}

DosError OpenOrCreateFile(std::string_view dos_path, OwnedFile& file) {
  return OpenInto(file, dos_path, [](std::string_view path, FileHandle& handle) {
    return OpenOrCreateFile(path, handle);
  });
}

}  // namespace brmk
