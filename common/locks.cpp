#include "common/locks.h"

#include <fcntl.h>

#include <cerrno>

#include "common/errors.h"

namespace brmk {

namespace {

// Open-file-description locks belong to the open file, not to the process, so two handles of
// one program conflict as two DOS handles did. A handle opened read-only can only take a read
// lock, which still conflicts with every write lock of another holder.
DosError SetLock(FileHandle handle, std::int64_t offset, std::int64_t length_bytes, bool lock) {
  int fd = HostDescriptor(handle);
  if (fd < 0) {
    return SetLastFileError(kBadFileHandle);
  }
  if (offset < 0 || length_bytes < 1) {
    return SetLastFileError(kInvalidParameter);
  }
  short type = F_UNLCK;
  if (lock) {
    type = (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
  }
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = offset;
  range.l_len = length_bytes;
  if (fcntl(fd, F_OFD_SETLK, &range) == 0) {
    return SetLastFileError(kOk);
  }
  if (errno == EAGAIN || errno == EACCES) {
    return SetLastFileError(kLockConflict);
  }
  return SetLastFileError(ErrorFromErrno(errno));
}

}  // namespace

DosError LockRange(FileHandle handle, std::int64_t offset, std::int64_t length_bytes) {
  if (DosError fault = TakeInjectedFault("lock")) {
    return SetLastFileError(fault);
  }
  return SetLock(handle, offset, length_bytes, true);
}

DosError UnlockRange(FileHandle handle, std::int64_t offset, std::int64_t length_bytes) {
  if (DosError fault = TakeInjectedFault("unlock")) {
    return SetLastFileError(fault);
  }
  return SetLock(handle, offset, length_bytes, false);
}

}  // namespace brmk
